/*
 * Keeps files in memory and answers them by name, logging each request, with per-name settings
 * that spoil the answer.
 */
#include "FileServer.h"

namespace devserver {

void FileServer::put(const std::string& name, std::string content) {
    std::lock_guard lock(mutex_);
    // Replaces only the content; padding and the missing mark set earlier stay.
    files_[name].content = std::move(content);
}

void FileServer::setPadding(const std::string& name, std::size_t extraBytes) {
    std::lock_guard lock(mutex_);
    files_[name].padding = extraBytes;
}

void FileServer::setMissing(const std::string& name, bool missing) {
    std::lock_guard lock(mutex_);
    files_[name].missing = missing;
}

int FileServer::requestCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto it = requests_.find(name);
    return it == requests_.end() ? 0 : it->second;
}

std::vector<std::string> FileServer::requests() const {
    std::lock_guard lock(mutex_);
    return order_;
}

FileServer::Reply FileServer::get(const std::string& name) {
    std::lock_guard lock(mutex_);
    // Counted before the lookup, so requests answered 404 show up too.
    ++requests_[name];
    order_.push_back(name);
    const auto it = files_.find(name);
    if (it == files_.end() || it->second.missing) return {404, "not found"};
    // Ten stored bytes with a padding of 3 give a body of 13.
    return {200, it->second.content + std::string(it->second.padding, 'x')};
}

}  // namespace devserver
