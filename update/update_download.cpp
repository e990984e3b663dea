/*
 * Checks update URLs with libcurl's URL parser, prepares owner-only folders, and downloads one
 * file with libcurl into a temporary file beside its final name. Download first refuses any URL
 * outside the service's https origin or whose path climbs upward. It then streams the body through
 * WriteToFile into a FileSink that enforces the size cap. Only a complete 2xx body is synced,
 * closed and renamed into place; every other outcome deletes the temporary file.
 */
#include "update/update_download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/paths.h"
#include "platform/temp_files.h"
#include "profile/text_case.h"
#include "update/curl_session.h"

namespace r88 {

namespace {
struct UrlParts {
    std::string scheme, host, port, path;
};

bool SplitUrl(const std::string& url, UrlParts& out) {
    EnsureCurlInitialised();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    // As given: "a/../b" must not turn into an innocent "b".
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) return false;
    auto get = [&](CURLUPart part, unsigned flags, std::string& into) {
        char* text = nullptr;
        if (curl_url_get(u.get(), part, &text, flags) != CURLUE_OK) return false;
        into = text;
        curl_free(text);
        return true;
    };
    return get(CURLUPART_SCHEME, 0, out.scheme) && get(CURLUPART_HOST, 0, out.host) &&
           get(CURLUPART_PORT, CURLU_DEFAULT_PORT, out.port) && get(CURLUPART_PATH, 0, out.path);
}

// True only for a real directory, not reached through a link, that is owned by the effective user.
// Group and other bits are stripped when present, e.g. mode 0755 becomes 0700. Trailing slashes
// are cut first, so "/x/y//" is checked as "/x/y".
bool PrivateDirectory(std::string path) {
    // With a trailing '/' lstat would follow a link.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

// Shared between Download and WriteToFile. The two flags tell Download which of the two reasons
// made the write callback stop the transfer.
struct FileSink {
    int fd = -1;
    std::uint64_t written = 0;
    std::uint64_t cap = 0;
    bool tooLarge = false;
    bool failed = false;
};

// Returning anything but n makes libcurl abort with a write error. The cap is checked before
// writing, so the file never grows past it: with cap 100, written 90 and a 20-byte chunk, nothing
// of that chunk is written. Short writes loop, and EINTR retries.
size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    const size_t n = size * count;
    if (sink->written + n > sink->cap) {
        sink->tooLarge = true;
        return 0;
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(sink->fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure, so the loop cannot spin forever.
        if (w <= 0) {
            sink->failed = true;
            return 0;
        }
        done += static_cast<size_t>(w);
    }
    sink->written += n;
    return n;
}
}  // namespace

// Only absolute paths are accepted. Each prefix that ends at a '/' is created, so "/a/b/" makes
// "/a" and "/a/b". Without the trailing slash, "/a/b" creates only "/a". Existing levels are left
// alone; only the final folder is checked.
bool EnsurePrivateFolder(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') return false;
    // Every missing level is made private; the checks below decide.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string level = folder.substr(0, slash);
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return PrivateDirectory(folder);
}

std::string PrivateDownloadFolder() {
    const std::string folder = UpdateDownloadFolderPath();
    if (folder.empty()) return {};
    // The application's own cache folder above it must be private too.
    const std::string app = folder.substr(0, folder.size() - std::string("UpdateData/").size());
    if (!EnsurePrivateFolder(folder) || !PrivateDirectory(app)) return {};
    return folder;
}

bool IsSecureServiceUrl(const std::string& baseUrl) {
    UrlParts p;
    return SplitUrl(baseUrl, p) && SameNameIgnoringCase(p.scheme, "https") && !p.host.empty();
}

bool SameSecureOrigin(const std::string& url, const std::string& baseUrl) {
    UrlParts a, b;
    if (!SplitUrl(url, a) || !SplitUrl(baseUrl, b)) return false;
    return SameNameIgnoringCase(a.scheme, "https") && SameNameIgnoringCase(b.scheme, "https") &&
           SameNameIgnoringCase(a.host, b.host) && a.port == b.port;
}

namespace {
std::string Decoded(const std::string& text) {
    int length = 0;
    // The explicit length keeps any decoded NUL byte. A null result yields an empty string.
    char* decoded = curl_easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length);
    if (decoded == nullptr) return {};
    std::string out(decoded, static_cast<size_t>(length));
    curl_free(decoded);
    return out;
}
}  // namespace

std::string DownloadFileName(const std::string& url) {
    UrlParts p;
    if (!SplitUrl(url, p)) return {};
    // A path that climbs out of where the service put it is not taken at all.
    for (size_t start = 0; start <= p.path.size();) {
        size_t end = p.path.find('/', start);
        if (end == std::string::npos) end = p.path.size();
        const std::string segment = Decoded(p.path.substr(start, end - start));
        if (segment == ".." || segment.find("../") != std::string::npos ||
            segment.find("/..") != std::string::npos)
            return {};
        start = end + 1;
    }
    const std::string name = Decoded(p.path.substr(p.path.rfind('/') + 1));
    return IsPlainFileName(name) ? name : std::string();
}

DownloadResult CUpdateDownloader::Download(const DownloadRequest& request, const Progress& progress,
                                           std::string& path) {
    // Cleared first, so a caller never keeps a stale path on failure. The name is appended
    // directly to the folder, which therefore must end in '/'.
    path.clear();
    if (!SameSecureOrigin(request.url, request.baseUrl)) return DownloadResult::kRefused;
    const std::string name = DownloadFileName(request.url);
    if (name.empty()) return DownloadResult::kRefused;
    if (request.folder.empty() || request.folder.back() != '/') return DownloadResult::kFile;

    std::string temp;
    FileSink sink;
    sink.cap = request.maxBytes;
    // The final name appears only through the rename, so a partial download never sits under it.
    sink.fd = CreateTempFileFor(request.folder + name, temp, 0600);
    if (sink.fd < 0) return DownloadResult::kFile;

    auto fail = [&](DownloadResult result) {
        if (sink.fd >= 0) ::close(sink.fd);
        ::unlink(temp.c_str());
        return result;
    };

    CCurlSession session(settings_, "https", &cancelled_);
    if (!session) return fail(DownloadResult::kNetwork);
    CURL* curl = session.Handle();
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);  // an error page is not the file
    // Lets libcurl refuse early when the size is announced; the sink's cap catches bodies that are
    // not.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    int lastPercent = -1;
    // Reports only when the total is known and the value changed, e.g. 512 of 2048 bytes gives 25.
    session.SetProgress([&](curl_off_t received, curl_off_t total) {
        if (total <= 0 || !progress) return;
        const int percent = static_cast<int>(received * 100 / total);
        if (percent != lastPercent) {
            lastPercent = percent;
            progress(percent);
        }
    });

    const CURLcode code = session.Perform();
    long httpStatus = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
    // A full or failed sink also makes Perform report a write error. So these two flags are tested
    // before the cancel and network checks, to keep the real cause.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return fail(DownloadResult::kTooLarge);
    if (sink.failed) return fail(DownloadResult::kFile);
    if (session.Cancelled()) return fail(DownloadResult::kCancelled);
    if (code != CURLE_OK) return fail(DownloadResult::kNetwork);
    // Redirects are not followed: a 3xx, like a 1xx or an empty 2xx, is no file.
    if (httpStatus < 200 || httpStatus > 299 || sink.written == 0) return fail(DownloadResult::kNoFile);
    // The data is synced before the rename. fd is set to -1 so that fail does not close it a
    // second time.
    if (::fsync(sink.fd) != 0 || ::close(sink.fd) != 0) {
        sink.fd = -1;
        return fail(DownloadResult::kFile);
    }
    sink.fd = -1;
    const std::string final = request.folder + name;
    if (::rename(temp.c_str(), final.c_str()) != 0) return fail(DownloadResult::kFile);
    // A final 100 is sent once, even when the total was never known.
    if (progress && lastPercent != 100) progress(100);
    path = final;
    return DownloadResult::kDone;
}

}  // namespace r88
