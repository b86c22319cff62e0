#include "server/batch_writer.h"

#include <vector>

namespace server {
namespace {

// Enough to gather everything that arrives while a batch commits, few enough that the
// first of them does not wait long.
constexpr size_t kLargestBatch = 128;

const SqlQuery kSavepoint{"SAVEPOINT request"};
const SqlQuery kRelease{"RELEASE request"};
const SqlQuery kUndo{"ROLLBACK TO request"};

}  // namespace

// Each waiter has its own signal, so the end of a batch wakes its requests and no others.
struct BatchWriter::Job {
  const std::function<void(SqlConnection&)>* work;
  std::exception_ptr error;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;

  void finish() {
    // Signalled under the lock: the waiter cannot return (and take the job with it) before
    // this is over.
    std::lock_guard lock(mutex);
    done = true;
    finished.notify_one();
  }
};

BatchWriter::BatchWriter(ConnectionPool::Opener open)
    : open_(std::move(open)), thread_([this] { loop(); }) {}

BatchWriter::~BatchWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  arrived_.notify_all();
  thread_.join();
}

void BatchWriter::run(const std::function<void(SqlConnection&)>& work) {
  Job job;
  job.work = &work;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) throw StoreError("the store is closing");
    queue_.push_back(&job);
  }
  arrived_.notify_one();
  std::unique_lock lock(job.mutex);
  job.finished.wait(lock, [&] { return job.done; });
  if (job.error) std::rethrow_exception(job.error);
}

void BatchWriter::loop() {
  std::unique_ptr<SqlConnection> connection;
  std::vector<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      arrived_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing is left to write
      while (!queue_.empty() && batch.size() < kLargestBatch) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }

    try {
      if (!connection) connection = open_();
      SqlConnection& c = *connection;
      c.begin(true);
      try {
        for (Job* job : batch) {
          c.run(kSavepoint, {});
          try {
            (*job->work)(c);
            c.run(kRelease, {});
          } catch (...) {
            job->error = std::current_exception();
            c.run(kUndo, {});
            c.run(kRelease, {});
          }
        }
        c.commit();
      } catch (...) {
        c.rollback();
        throw;
      }
    } catch (...) {
      // Nothing of the batch was kept: every request in it fails, with the reason.
      for (Job* job : batch)
        if (!job->error) job->error = std::current_exception();
    }

    for (Job* job : batch) job->finish();
    batch.clear();
  }
}

}  // namespace server
