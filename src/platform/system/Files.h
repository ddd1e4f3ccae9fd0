#pragma once
// File storage: the read-only resource directory, and the documents and caches directories under
// the program's data root (created on demand). Names given to these operations may come from
// outside (servers, downloaded lists): they must be relative and may not climb out with "..".
// Writes go to a temporary file in the same directory, which is then renamed into place, so a
// reader sees either the old or the new content, never a part.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

enum class Directory { Resource, Documents, Caches };

// Outcome of a file operation that can fail for reasons outside the program.
struct FileResult {
    bool ok = true;
    std::string error;  // why it failed, with the path
    explicit operator bool() const { return ok; }
    static FileResult failure(std::string message) { return {false, std::move(message)}; }
};

class Files {
public:
    Files(std::filesystem::path resourceDir, std::filesystem::path dataRoot);

    const std::filesystem::path& resourceDirectory() const { return resourceDir_; }
    const std::filesystem::path& dataRoot() const { return dataRoot_; }
    // The documents and caches directories are made when first asked for.
    std::filesystem::path documentsDirectory() const { return ensured(dataRoot_ / "documents"); }
    std::filesystem::path cachesDirectory() const { return ensured(dataRoot_ / "caches"); }
    std::filesystem::path directory(Directory dir) const;

    // `base` joined with the relative `name`; nullopt when the name is empty, absolute, holds a
    // NUL or has a ".." component.
    static std::optional<std::filesystem::path> join(const std::filesystem::path& base, std::string_view name);
    // join() on one of the three directories.
    std::optional<std::filesystem::path> pathFor(std::string_view name, Directory dir) const;

    bool exists(std::string_view name, Directory dir) const;
    std::optional<std::string> readText(std::string_view name, Directory dir, std::string* error = nullptr) const;
    std::optional<nlohmann::json> readJson(std::string_view name, Directory dir, std::string* error = nullptr) const;
    // Documents and caches only; parent directories are created.
    FileResult writeText(std::string_view name, std::string_view text, Directory dir) const;
    // indent < 0: compact.
    FileResult writeJson(std::string_view name, const nlohmann::json& value, Directory dir, int indent = -1) const;
    FileResult remove(std::string_view name, Directory dir) const;

    // The same on full paths, for names the program itself builds.
    static std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error = nullptr);
    static FileResult writeFileAtomic(const std::filesystem::path& path, std::string_view data);

private:
    static std::filesystem::path ensured(std::filesystem::path dir);
    std::optional<std::filesystem::path> writablePath(std::string_view name, Directory dir, std::string& error) const;

    std::filesystem::path resourceDir_;
    std::filesystem::path dataRoot_;
};

}  // namespace platform
