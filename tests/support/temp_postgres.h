#pragma once

#include <libpq-fe.h>

#include <fcntl.h>
#include <glob.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A PostgreSQL cluster of the test program's own, made with the Debian server binaries in
// a fresh folder, listening on 127.0.0.1 at a free port with trust authentication, without
// syncing to disk (nothing in it needs to survive). PostgreSQL refuses to run as root, so a
// root process runs it as the package's system user "postgres". A watchdog process removes
// it even when the test program dies without cleaning up.
class TempPostgres {
 public:
  // The program's one cluster, started on first use and stopped when the program ends.
  // nullptr, with the reason in `error`, when it cannot be started.
  static TempPostgres* shared(std::string& error) {
    static std::string failure;
    static std::unique_ptr<TempPostgres> cluster = [] {
      auto c = std::make_unique<TempPostgres>();
      if (!c->start(failure)) c.reset();
      return c;
    }();
    error = failure;
    return cluster.get();
  }

  // Whether the PostgreSQL cases are to be skipped rather than failed without a cluster.
  static bool skipped() {
    const char* v = std::getenv("SLOTS_SKIP_POSTGRES");
    return v && std::string(v) == "1";
  }

  TempPostgres() = default;
  TempPostgres(const TempPostgres&) = delete;
  TempPostgres& operator=(const TempPostgres&) = delete;
  ~TempPostgres() { stop(); }

  bool start(std::string& error) {
    bin_ = serverBinaries();
    if (bin_.empty()) {
      error = "no PostgreSQL server binaries under /usr/lib/postgresql/*/bin "
              "(install the Debian package postgresql)";
      return false;
    }
    const bool root = geteuid() == 0;
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (root) {
      const passwd* pw = getpwnam("postgres");
      if (!pw) {
        error = "running as root and there is no system user \"postgres\" to run PostgreSQL as";
        return false;
      }
      uid = pw->pw_uid;
      gid = pw->pw_gid;
      asUser_ = "runuser -u postgres -- ";
    }
    char folder[] = "/tmp/slots_pg_XXXXXX";
    if (!mkdtemp(folder)) {
      error = "cannot make a temporary folder";
      return false;
    }
    dir_ = folder;
    if (root && chown(folder, uid, gid) != 0) {
      error = "cannot give " + dir_ + " to the postgres user";
      return false;
    }
    chmod(folder, 0700);
    startWatchdog();

    if (!run(bin_ + "/initdb -D " + dir_ + "/data -A trust -U postgres -E UTF8 --locale=C "
             "--no-sync > " + dir_ + "/initdb.log 2>&1")) {
      error = "initdb failed: " + lastLines(dir_ + "/initdb.log");
      return false;
    }
    // The port is found free just before the server takes it; another program may take
    // it in between, so a failed start tries another one.
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = freePort();
      const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                                  " -k " + dir_ +
                                  " -c fsync=off -c synchronous_commit=off"
                                  " -c full_page_writes=off -c max_connections=300";
      if (run(bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 60 -o '" +
              options + "' start > /dev/null 2>&1")) {
        started_ = true;
        return true;
      }
    }
    error = "pg_ctl start failed: " + lastLines(dir_ + "/server.log");
    return false;
  }

  void stop() {
    if (started_) run(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop > /dev/null 2>&1");
    started_ = false;
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
      dir_.clear();
    }
    if (watchdogPipe_ >= 0) close(watchdogPipe_);  // the watchdog finds nothing left to do
    watchdogPipe_ = -1;
  }

  int port() const { return port_; }

  std::string url(const std::string& database) const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
  }

  // A new, empty database; its URL, or "" with the reason in `error`.
  std::string freshDatabase(std::string& error) {
    static std::atomic<int> counter{0};
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    PGconn* conn = PQconnectdb(url("postgres").c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
      error = PQerrorMessage(conn);
      PQfinish(conn);
      return "";
    }
    PGresult* r = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) error = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
    return ok ? url(name) : "";
  }

 private:
  static std::string serverBinaries() {
    if (const char* dir = std::getenv("SLOTS_POSTGRES_BIN")) return dir;
    glob_t found{};
    std::vector<std::string> dirs;
    if (glob("/usr/lib/postgresql/*/bin/pg_ctl", 0, nullptr, &found) == 0)
      for (size_t i = 0; i < found.gl_pathc; ++i)
        dirs.push_back(std::filesystem::path(found.gl_pathv[i]).parent_path().string());
    globfree(&found);
    // The newest version: "/usr/lib/postgresql/15/bin" sorts by its number.
    const auto version = [](const std::string& d) {
      return std::atoi(std::filesystem::path(d).parent_path().filename().c_str());
    };
    std::sort(dirs.begin(), dirs.end(), [&](auto& a, auto& b) { return version(a) < version(b); });
    return dirs.empty() ? "" : dirs.back();
  }

  static int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
      port = ntohs(addr.sin_port);
    close(s);
    return port;
  }

  static std::string lastLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out;
    for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i) out += lines[i] + " | ";
    return out.empty() ? "(no log)" : out;
  }

  bool run(const std::string& command) const {
    return std::system((asUser_ + command).c_str()) == 0;
  }

  // A child in a session of its own waits for the end of this process (its pipe closes
  // however the process ends), then stops the cluster and removes the folder.
  void startWatchdog() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string cleanup = asUser_ + bin_ + "/pg_ctl -D " + dir_ +
                                "/data -m immediate -w stop >/dev/null 2>&1; rm -rf " + dir_;
    const pid_t pid = fork();
    if (pid == 0) {
      setsid();
      close(fds[1]);
      // Nor does it hold the test runner's output open.
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
      }
      char byte;
      while (read(fds[0], &byte, 1) > 0) {
      }
      // Only what is safe after fork() in a threaded process: exec at once.
      execl("/bin/sh", "sh", "-c", cleanup.c_str(), static_cast<char*>(nullptr));
      _exit(0);
    }
    close(fds[0]);
    if (pid > 0) watchdogPipe_ = fds[1];
    else close(fds[1]);
  }

  std::string bin_, dir_, asUser_;
  int port_ = 0;
  bool started_ = false;
  int watchdogPipe_ = -1;
};
