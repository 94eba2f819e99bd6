/*
 * Spawns a program, waits for it to end and turns the outcome into a message, empty on success.
 */
#include "run_to_end.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace bench {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  // The pointers lead into the words' own storage, so `words` must outlive the result unchanged.
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string RunToEnd(std::vector<std::string> argv, std::vector<std::string> environment,
                     const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!log.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order added, so standard error joins the file just opened on standard
    // output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  std::vector<char*> variables = Pointers(environment);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(),
                                  environment.empty() ? environ : variables.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself rather than setting errno.
  if (failed != 0) return "cannot run " + argv[0] + ": " + std::strerror(failed);
  int status = 0;
  // A signal may interrupt the wait; without the retry the child would be left unreaped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  std::string said;
  if (!log.empty()) {
    std::ifstream in(log);
    said.assign(std::istreambuf_iterator<char>(in), {});
  }
  return argv[0] + " failed" + (said.empty() ? "" : ":\n" + said);
}

}  // namespace bench
