#include "tests/update/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace r88::test {

namespace {
// Each call makes a fresh P-256 elliptic-curve key pair; the caller owns it and frees it with
// EVP_PKEY_free.
EVP_PKEY* NewKey() {
    return EVP_EC_gen("P-256");
}

// Adds one extension written in OpenSSL's config syntax, for example "critical,CA:TRUE", and
// throws if OpenSSL cannot build it from `value`.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject go into the context because the "hash" subject key identifier and the
    // "keyid:always" authority key identifier are computed from these certificates.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) throw std::runtime_error("certificate extension");
    // The local extension is freed once X509_add_ext has added it at the end of the certificate's
    // list (-1).
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Sets only the version, serial, validity, public key and subject CN; the caller sets the issuer,
// adds extensions and signs.
X509* NewCertificate(EVP_PKEY* key, const std::string& cn, long serial) {
    X509* cert = X509_new();
    // The version field counts from zero, so 2 marks an X.509 v3 certificate, which extensions
    // require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starting an hour back keeps the certificate valid if a clock runs a little behind; the end
    // is 3600 * 24 = 86400 seconds, one day, after now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()),
                               -1, -1, 0);
    return cert;
}

// Writes the certificate and/or key given, skipping a null one; the key is written without a
// passphrase (no cipher), so the server can load it unattended.
void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + path);
    if (cert != nullptr) PEM_write_X509(f, cert);
    if (key != nullptr) PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

std::string Lower(std::string s) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// One connection, plain or TLS.
struct Connection {
    // The connection's socket; `ssl`, when set, wraps it and every read and write goes through TLS
    // instead.
    int fd;
    SSL* ssl = nullptr;
    // Returns the byte count, or 0 or a negative value when the peer closed, the receive timeout
    // ran out or an error occurred.
    int Read(char* buf, int n) { return ssl ? SSL_read(ssl, buf, n) : static_cast<int>(::read(fd, buf, n)); }
    // Loops because one send or SSL_write may take fewer bytes than asked; MSG_NOSIGNAL stops a
    // peer that hung up from raising SIGPIPE. Returns false on the first failed write.
    bool Write(const char* buf, std::size_t n) {
        while (n > 0) {
            const int w = ssl ? SSL_write(ssl, buf, static_cast<int>(n))
                              : static_cast<int>(::send(fd, buf, n, MSG_NOSIGNAL));
            if (w <= 0) return false;
            buf += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }
};
}  // namespace

TestAuthority MakeTestAuthority(const std::string& folder, const std::string& name) {
    EVP_PKEY* caKey = NewKey();
    X509* ca = NewCertificate(caKey, name + " test authority", 1);
    // Self-signed: the issuer is the authority's own subject, set here because NewCertificate sets
    // only the subject.
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    // CA:TRUE together with keyCertSign lets a verifier accept certificates this key signed.
    AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca, ca, NID_subject_key_identifier, "hash");
    X509_sign(ca, caKey, EVP_sha256());

    EVP_PKEY* key = NewKey();
    X509* cert = NewCertificate(key, "127.0.0.1", 2);
    X509_set_issuer_name(cert, X509_get_subject_name(ca));
    AddExtension(cert, ca, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert, ca, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(cert, ca, NID_ext_key_usage, "serverAuth");
    AddExtension(cert, ca, NID_authority_key_identifier, "keyid:always");
    // Signed with the authority's key, so a client given caFile can verify the chain.
    X509_sign(cert, caKey, EVP_sha256());

    // Field order is caFile, certFile, keyFile; for folder "/tmp/h" and name "set" they become
    // "/tmp/h/set-ca.pem", "/tmp/h/set-cert.pem" and "/tmp/h/set-key.pem".
    TestAuthority a{folder + "/" + name + "-ca.pem", folder + "/" + name + "-cert.pem",
                    folder + "/" + name + "-key.pem"};
    WritePem(a.caFile, ca, nullptr);
    WritePem(a.certFile, cert, nullptr);
    WritePem(a.keyFile, nullptr, key);
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
    return a;
}

// The reason phrase is "OK" only for 200 and "Error" for every other status, 204 included;
// Content-Length is the body's byte count, so a body "{}" gives "Content-Length: 2".
std::string HttpResponse(const std::string& body, int status, const std::string& contentType) {
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
           "\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Every status gets the reason "Moved"; a relative `location` such as "/api/updates" is sent as it
// is.
std::string HttpRedirect(int status, const std::string& location, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + location +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Both lower- and upper-case names are cleared because clients read either; the settings apply to
// the whole process.
void ClearProxyEnvironment() {
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(v);
    // Overwrites any earlier value so loopback names are always exempt from a proxy.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
}

CLoopbackServer::CLoopbackServer(Handler handler, const TestAuthority* tls) : handler_(std::move(handler)) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hung up must not end the test
    if (tls != nullptr) {
        // One context serves every connection; loading the certificate or key from the
        // TestAuthority files failing throws before the server starts.
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_file(ctx, tls->certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, tls->keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("test server certificate");
        ssl_ = ctx;
    }
    // Read end polled by Run, WaitForStop and the never-answer wait; write end used only by the
    // destructor.
    if (pipe(wakeFds_) != 0) throw std::runtime_error("pipe");
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, read back with getsockname below.
    addr.sin_port = 0;
    // Up to 8 pending connections queue while Run serves one.
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 8) != 0)
        throw std::runtime_error("listen");
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The thread starts last, after port_ and the descriptors are set, since Run uses them at
    // once.
    thread_ = std::thread([this] { Run(); });
}

// The byte written is never read, so the pipe stays readable: every later poll in Run, WaitForStop
// or the never-answer wait returns at once, which lets a Serve in progress finish quickly.
CLoopbackServer::~CLoopbackServer() {
    const char c = 'x';
    [[maybe_unused]] auto w = ::write(wakeFds_[1], &c, 1);
    // Joined before the descriptors close, so the thread never polls a closed one.
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
    if (ssl_ != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(ssl_));
}

std::string CLoopbackServer::BaseUrl() const {
    return std::string(ssl_ != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

// Copied under the lock because Serve appends from the server thread.
std::vector<ReceivedRequest> CLoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Sleeps up to `ms` and returns true early only when the wake pipe is readable, so a stopping
// server does not wait out a reply's delay.
bool CLoopbackServer::WaitForStop(int ms) const {
    pollfd p{wakeFds_[0], POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

// Connections are served in turn on this thread, so a second client waits in the backlog until the
// current Serve returns.
void CLoopbackServer::Run() {
    for (;;) {
        pollfd p[2] = {{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is retried.
        if (poll(p, 2, -1) < 0) continue;
        // The wake pipe is checked first, so a stop request wins over a waiting connection.
        if (p[0].revents != 0) return;
        if (p[1].revents == 0) continue;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A 5-second receive timeout makes a read from a client that never finishes its request
        // fail, so Serve cannot block the loop forever.
        timeval tv{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        Serve(fd);
        ::close(fd);
    }
}

// A connection that fails the handshake or ends before a blank line gets no reply and leaves no
// record.
void CLoopbackServer::Serve(int fd) {
    Connection c{fd};
    if (ssl_ != nullptr) {
        c.ssl = SSL_new(static_cast<SSL_CTX*>(ssl_));
        SSL_set_fd(c.ssl, fd);
        if (SSL_accept(c.ssl) != 1) {  // the client did not trust us
            SSL_free(c.ssl);
            return;
        }
    }
    std::string data;
    char buf[16384];
    std::size_t headerEnd = std::string::npos;
    // Reads until the head's terminating blank line arrives; a failed read breaks out with
    // headerEnd still npos.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const int n = c.Read(buf, sizeof buf);
        if (n <= 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ReceivedRequest req;
    if (headerEnd != std::string::npos) {
        // pos marks the CRLF ending the request line; each header line starts two bytes after the
        // previous CRLF.
        std::size_t pos = data.find("\r\n");
        const std::string first = data.substr(0, pos);
        req.method = first.substr(0, first.find(' '));
        // Method up to the first space, target between the first and last space: "GET /files/a.bin
        // HTTP/1.1" gives "GET" and "/files/a.bin".
        req.target = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
        // The last header line ends at headerEnd, where pos then stops the loop; with no headers
        // pos already equals headerEnd and the loop is skipped.
        while (pos < headerEnd) {
            const std::size_t next = data.find("\r\n", pos + 2);
            const std::string line = data.substr(pos + 2, next - pos - 2);
            if (!line.empty()) {
                req.headerLines.push_back(line);
                const std::size_t colon = line.find(':');
                // A line without a colon gets an empty value and the whole line, lower-cased, as
                // its name.
                std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
                // Only leading spaces are removed; trailing ones stay in the value.
                value.erase(0, value.find_first_not_of(' '));
                // A repeated name keeps its last value here, while headerLines keeps every line.
                req.headers[Lower(line.substr(0, colon))] = value;
            }
            pos = next;
        }
        // A missing or non-numeric Content-Length counts as 0, so only bytes already read past the
        // head become the body.
        const std::size_t length = req.headers.count("content-length")
                                       ? std::strtoul(req.headers["content-length"].c_str(), nullptr, 10)
                                       : 0;
        req.body = data.substr(headerEnd + 4);
        // Reads until the declared length is reached or the client stops sending.
        while (req.body.size() < length) {
            const int n = c.Read(buf, sizeof buf);
            if (n <= 0) break;
            req.body.append(buf, static_cast<std::size_t>(n));
        }
        {
            // Recorded before the handler runs, so Requests shows requests whose reply is delayed
            // or never comes.
            std::lock_guard lock(mutex_);
            requests_.push_back(req);
        }
        const Reply reply = handler_(req);
        bool stop = false;
        // If the server stops during the delay, nothing is sent.
        if (reply.delayMs > 0) stop = WaitForStop(reply.delayMs);
        if (reply.neverAnswer) {
            // Until the client hangs up or the server stops.
            for (;;) {
                // A readable client socket means it hung up or sent more, which ends the wait just
                // as a stop does.
                pollfd p[2] = {{wakeFds_[0], POLLIN, 0}, {fd, POLLIN, 0}};
                poll(p, 2, -1);
                if (p[0].revents != 0 || p[1].revents != 0) break;
            }
        } else if (!stop) {
            // cutAfter trims the response: 65536 of a 200 KiB response sends only the first 65536
            // bytes, while a value beyond the size sends it all.
            const std::size_t n =
                reply.cutAfter > 0 ? std::min(reply.cutAfter, reply.bytes.size()) : reply.bytes.size();
            // Without pieceBytes the whole response is one piece, written in a single call.
            const std::size_t piece = reply.pieceBytes > 0 ? reply.pieceBytes : n;
            for (std::size_t sent = 0; sent < n && !stop; sent += piece) {
                // The pause comes before every piece but the first; a stop during it ends the
                // sending.
                if (sent > 0 && reply.pieceDelayMs > 0) stop = WaitForStop(reply.pieceDelayMs);
                // A failed write means the client hung up, so the rest is dropped.
                if (!stop && !c.Write(reply.bytes.data() + sent, std::min(piece, n - sent))) break;
            }
        }
    }
    // Sends the TLS close notice before freeing; Run closes the socket after Serve returns.
    if (c.ssl != nullptr) {
        SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
    }
}

}  // namespace r88::test
