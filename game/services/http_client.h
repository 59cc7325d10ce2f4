#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    int status = 0;                              // 0: no answer (see error)
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string error;                           // why there was no answer
    bool timedOut = false;

    bool answered() const { return status != 0; }
    std::string Header(const std::string& lowerName) const;
};

// Blocking HTTP(S) calls for worker threads; never on the main thread. Every wait (connect,
// send, receive) is bounded by `timeoutSeconds`. An address that is not http:// (or https://
// where the build has TLS) is an error without a connection.
HttpResponse HttpGet(const std::string& url, const HttpHeaders& headers, double timeoutSeconds);
HttpResponse HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      double timeoutSeconds);

}  // namespace game
