/*
 * Reads and writes files by name inside a small set of base directories. A name is first resolved
 * to a path, which refuses anything that could climb out by its spelling, and then goes to the
 * path-based read or write underneath. The JSON calls are layered on the text calls, so they share
 * the same name checks and error texts. Writes and removals pass one further gate that rejects the
 * resource directory. Failures come back as values with a message.
 */
#include "platform/system/Files.h"
#include "platform/runtime/BoundedJson.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The error number is passed in rather than read here, because the calls that build the message
// could change errno.
std::string systemError(const std::string& what, const fs::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

}  // namespace

Files::Files(fs::path resourceDir, fs::path dataRoot)
    : resourceDir_(std::move(resourceDir)), dataRoot_(std::move(dataRoot)) {}

fs::path Files::ensured(fs::path dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);  // a failure shows when the directory is used
    return dir;
}

fs::path Files::directory(Directory dir) const {
    switch (dir) {
        case Directory::Resource: return resourceDir_;
        case Directory::Documents: return documentsDirectory();
        case Directory::Caches: return cachesDirectory();
    }
    // Reached only by a value that matches none of the cases above.
    return resourceDir_;
}

std::optional<fs::path> Files::join(const fs::path& base, std::string_view name) {
    // An embedded NUL is refused because C file calls stop at it and would open a different name
    // from the one checked here.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path rel{std::string(name)};
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    // Whole components are compared, so "a/../b" is refused while "a..b" is an ordinary name.
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    return base / rel;
}

std::optional<fs::path> Files::pathFor(std::string_view name, Directory dir) const {
    return join(directory(dir), name);
}

bool Files::exists(std::string_view name, Directory dir) const {
    auto p = pathFor(name, dir);
    std::error_code ec;
    // A directory of that name counts as absent. The error_code overload turns a failed lookup
    // into false instead of an exception.
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> Files::readFile(const fs::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = systemError("cannot open", path, errno);
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    // Only the input stream is tested. An empty file sets the fail bit on `out`, since no
    // characters were inserted, yet it still returns an empty string rather than nullopt.
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return std::move(out).str();
}

// Writes a temporary file, flushes it, then renames it over the target, so a reader sees either
// the old content or the new, never a part. The order matters: renaming before the flush could
// leave the name on incomplete data after a crash.
FileResult Files::writeFileAtomic(const fs::path& path, std::string_view data) {
    fs::path parent = path.parent_path();
    // A bare name such as "a.json" has no parent path; "." stands in for the current directory.
    if (parent.empty()) parent = ".";
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return FileResult::failure("cannot create " + parent.string() + ": " + ec.message());

    // The temporary file sits beside the target because rename() cannot cross file systems. For
    // "save/a.json" the template is "save/.a.json.tmp-XXXXXX"; mkstemp() overwrites the X's in
    // place, so `tmpl` then holds the real name.
    std::string tmpl = (parent / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return FileResult::failure(systemError("cannot create a temporary file beside", path, errno));

    auto fail = [&](const char* what) {
        // Saved first, since close() and unlink() may overwrite errno before the message is built.
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmpl.c_str());
        return FileResult::failure(systemError(what, path, err));
    };
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // write() may take fewer bytes than offered: if 4 of 10 are accepted, p moves on by 4 and
        // the loop offers the remaining 6. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    int closed = ::close(fd);
    // Marks the descriptor as gone, so that fail() does not close it a second time; the number
    // could already belong to another open file.
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(tmpl.c_str(), path.c_str()) != 0) return fail("cannot replace");
    return {};
}

std::optional<std::string> Files::readText(std::string_view name, Directory dir, std::string* error) const {
    auto p = pathFor(name, dir);
    if (!p) {
        if (error) *error = "refused file name \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    return readFile(*p, error);
}

std::optional<nlohmann::json> Files::readJson(std::string_view name, Directory dir, std::string* error) const {
    // When reading fails, readText() has already filled in `error`; only parse failures are worded
    // here.
    auto text = readText(name, dir, error);
    if (!text) return std::nullopt;
    std::string why;
    auto value = json::parseBounded(*text, {}, &why);
    if (!value && error) *error = "invalid JSON in " + directory(dir).string() + "/" + std::string(name) + ": " + why;
    return value;
}

// The common gate for writeText() and remove(). `error` is set only when nullopt is returned.
std::optional<fs::path> Files::writablePath(std::string_view name, Directory dir, std::string& error) const {
    if (dir == Directory::Resource) {
        error = "the resource directory is read-only (\"" + std::string(name) + "\")";
        return std::nullopt;
    }
    auto p = pathFor(name, dir);
    if (!p) error = "refused file name \"" + std::string(name) + "\"";
    return p;
}

FileResult Files::writeText(std::string_view name, std::string_view text, Directory dir) const {
    std::string error;
    auto p = writablePath(name, dir, error);
    if (!p) return FileResult::failure(error);
    return writeFileAtomic(*p, text);
}

FileResult Files::writeJson(std::string_view name, const nlohmann::json& value, Directory dir, int indent) const {
    std::string text;
    try {
        // dump() throws on strings that are not valid UTF-8. Encoding finishes before any file is
        // touched, so a failure here leaves the existing file as it was.
        text = value.dump(indent);
    } catch (const nlohmann::json::exception& e) {
        return FileResult::failure("cannot encode JSON for \"" + std::string(name) + "\": " + e.what());
    }
    return writeText(name, text, dir);
}

FileResult Files::remove(std::string_view name, Directory dir) const {
    std::string error;
    auto p = writablePath(name, dir, error);
    if (!p) return FileResult::failure(error);
    std::error_code ec;
    // A file that does not exist sets no error code, so removing it counts as success.
    fs::remove(*p, ec);
    if (ec) return FileResult::failure("cannot remove " + p->string() + ": " + ec.message());
    return {};
}

}  // namespace platform
