/*
 * Makes blocking HTTP requests and reports failures in the response. HttpGet and HttpPost each
 * give Send a small call to make; Send splits the address, bounds the waits, and has From turn the
 * library's result into an HttpResponse. An HTTP error status such as 404 still counts as an
 * answer, with status and body filled in.
 */
#include "game/services/http_client.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>

#include <httplib.h>

namespace game {

namespace {

struct Address {
    std::string origin;  // scheme://host[:port]
    std::string path;
};

// Returns nothing and fills error when the address cannot be used. The scheme must be in lower
// case.
std::optional<Address> Split(const std::string& url, std::string& error) {
    const bool https = url.rfind("https://", 0) == 0;
    if (!https && url.rfind("http://", 0) != 0) {
        error = "not an http:// or https:// address: " + url;
        return std::nullopt;
    }
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
    if (https) {
        error = "this build has no TLS for " + url;
        return std::nullopt;
    }
#endif
    const size_t hostStart = url.find("://") + 3;
    const size_t slash = url.find('/', hostStart);
    // With no slash after the host, substr takes the whole address as the origin and the path
    // becomes "/".
    Address a{url.substr(0, slash), slash == std::string::npos ? "/" : url.substr(slash)};
    if (a.origin.size() <= hostStart) {
        error = "no host in " + url;
        return std::nullopt;
    }
    return a;
}

void Bound(httplib::Client& client, double timeoutSeconds) {
    // The library takes whole seconds and leftover microseconds: 2.5 s becomes 2 and 500000. The
    // three limits apply separately, so a request can last longer than timeoutSeconds.
    const auto us = std::chrono::microseconds(int64_t(std::max(0.001, timeoutSeconds) * 1e6));
    client.set_connection_timeout(std::chrono::duration_cast<std::chrono::seconds>(us).count(), int(us.count() % 1000000));
    client.set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(us).count(), int(us.count() % 1000000));
    client.set_write_timeout(std::chrono::duration_cast<std::chrono::seconds>(us).count(), int(us.count() % 1000000));
}

HttpResponse From(const httplib::Result& result) {
    HttpResponse out;
    if (!result) {
        out.error = httplib::to_string(result.error());
        out.timedOut = result.error() == httplib::Error::Read || result.error() == httplib::Error::ConnectionTimeout;
        return out;
    }
    out.status = result->status;
    out.body = result->body;
    for (const auto& [name, value] : result->headers) {
        std::string lower = name;
        // tolower is undefined for negative values, hence the unsigned char.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // When a header name repeats, the last value stays.
        out.headers[lower] = value;
    }
    return out;
}

template <typename Call>
HttpResponse Send(const std::string& url, double timeoutSeconds, Call&& call) {
    HttpResponse out;
    auto address = Split(url, out.error);
    // Split has already put its reason in out.error, and no connection is tried.
    if (!address) return out;
    httplib::Client client(address->origin);
    Bound(client, timeoutSeconds);
    return From(call(client, address->path));
}

}  // namespace

// Names are stored in lower case, so lowerName must be too. A missing header and an empty one both
// give an empty string.
std::string HttpResponse::Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

HttpResponse HttpGet(const std::string& url, const HttpHeaders& headers, double timeoutSeconds) {
    return Send(url, timeoutSeconds, [&](httplib::Client& c, const std::string& path) {
        httplib::Headers h;
        for (const auto& [k, v] : headers) h.emplace(k, v);
        return c.Get(path, h);
    });
}

HttpResponse HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      double timeoutSeconds) {
    return Send(url, timeoutSeconds, [&](httplib::Client& c, const std::string& path) {
        return c.Post(path, body, contentType);
    });
}

}  // namespace game
