/*
 * Runs a program as a child process with its input and output on pipes and its errors in a file.
 * The constructor forks and execs it, send and read work on the pipe ends this side keeps, and
 * kill or ended reaps it. Both reaping paths set pid_ to -1 and keep the wait status, so a later
 * call returns that status and never signals a pid the system may have reused.
 */
#include "crash/game_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace crash_test {

namespace {

void closeAll(std::initializer_list<int> fds) {
  for (int fd : fds)
    if (fd >= 0) ::close(fd);
}

}  // namespace

GameProcess::GameProcess(std::vector<std::string> args, const std::filesystem::path& errors) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    closeAll({in[0], in[1]});
    return;
  }
  const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Built before the fork because growing the vector allocates, which the child may not do. The
  // pointers refer to the strings in args, which stay alive past the exec.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the test died before the line above
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    if (err >= 0) ::dup2(err, 2);
    // The test ignores SIGPIPE; the program gets the usual one.
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &usual, nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // This side must drop its copy of out[1]: while it stayed open, read would never see the end of
  // the output after the program died.
  closeAll({in[0], out[1], err});
  if (pid_ < 0) {
    closeAll({in[1], out[0]});
    return;
  }
  stdin_ = in[1];
  stdout_ = out[0];
}

GameProcess::~GameProcess() {
  kill();
  closeAll({stdin_, stdout_});
}

bool GameProcess::send(const std::string& text) {
  // A pipe may take only part of the text, so each turn goes on from the bytes already written.
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(stdin_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool GameProcess::read(std::string& text) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(stdout_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.append(buf, static_cast<size_t>(n));
    return true;
  }
}

int GameProcess::kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    reaped_ = true;
  }
  return status_;
}

std::optional<int> GameProcess::ended() {
  if (pid_ > 0) {
    if (::waitpid(pid_, &status_, WNOHANG) != pid_) return std::nullopt;
    pid_ = -1;
    reaped_ = true;
  }
  return status_;
}

std::string describeStatus(int status) {
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("died of signal ") + ::strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

IgnoreSigpipe::IgnoreSigpipe() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old_);
}

IgnoreSigpipe::~IgnoreSigpipe() { ::sigaction(SIGPIPE, &old_, nullptr); }

}  // namespace crash_test
