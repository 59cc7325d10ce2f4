#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/ui/image_decode.h"

namespace engine {

// A picture file read and decoded, or why it could not be.
struct DecodedFile {
    std::optional<DecodedImage> image;
    std::string why = "not found";
};

// Reads and decodes one picture file; touches nothing shared, so it may run on any thread.
DecodedFile ReadAndDecodePicture(const std::filesystem::path& file);
// Reads only the header of a picture file: its size, or nothing when the file will not do.
std::optional<ImageSize> ReadPictureSize(const std::filesystem::path& file);

// One worker thread that reads and decodes queued picture files in turn, so that a screen
// about to come up does not decode its pictures in the frame that shows it. Used from one
// thread (the game's); the worker starts with the first queued picture.
class ImagePrefetcher {
public:
    using Reader = std::function<DecodedFile(const std::filesystem::path&)>;
    // `read` runs on the worker (tests pass one they can hold up).
    explicit ImagePrefetcher(Reader read = ReadAndDecodePicture) : read_(std::move(read)) {}
    // Waits only for the picture being decoded; queued ones are dropped.
    ~ImagePrefetcher();
    ImagePrefetcher(const ImagePrefetcher&) = delete;
    ImagePrefetcher& operator=(const ImagePrefetcher&) = delete;

    // Queues `file` under `key`; false when the key is queued already or no thread can be had.
    bool Queue(const std::string& key, std::filesystem::path file);
    bool Has(const std::string& key) const { return pending_.count(key) != 0; }
    // The key's picture is decoded (or failed): Take returns it without waiting.
    bool Done(const std::string& key) const;
    // The decoded picture of a queued key, and forgets it: done, or waited for while the worker
    // decodes it. Nothing when the key was never queued, or was still waiting its turn (it is
    // taken out of the queue: decoding it now beats waiting behind the others), or the worker
    // failed: the caller decodes it itself.
    std::optional<DecodedFile> Take(const std::string& key);
    // Forgets every key; queued files are not read (the paths they came from changed).
    void DropAll();
    // Pictures queued or being decoded.
    size_t UnderWay() const;

private:
    struct Job {
        std::string key;
        std::filesystem::path file;
        std::promise<DecodedFile> result;
    };
    void Run();
    bool Withdraw(const std::string& key);

    Reader read_;
    std::unordered_map<std::string, std::future<DecodedFile>> pending_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
