#pragma once
// Static files of the devserver under "/files/<name>" (asset bundles for tests), with controls: a
// file may answer a size that does not match its list entry (extra bytes) or a 404.
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devserver {

class FileServer {
public:
    struct Reply {
        int status = 404;
        std::string body;
    };

    void put(const std::string& name, std::string content);
    // Answer `extraBytes` more than stored (a size that does not match).
    void setPadding(const std::string& name, std::size_t extraBytes);
    // Answer 404 although the file is stored.
    void setMissing(const std::string& name, bool missing);
    int requestCount(const std::string& name) const;
    // The names asked for, in the order the requests came.
    std::vector<std::string> requests() const;

    Reply get(const std::string& name);

private:
    struct Entry {
        std::string content;
        std::size_t padding = 0;
        bool missing = false;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Entry> files_;
    std::map<std::string, int> requests_;
    std::vector<std::string> order_;
};

}  // namespace devserver
