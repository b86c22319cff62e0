/*
 * Moves each request from send() through a queue to a worker thread, which does the blocking
 * transfer and image decoding, and back to the frame thread as a Finished record. poll() takes
 * those records and copies them into the HttpRequest objects callers hold, then runs the actions
 * waiting on them. mutex_ guards the queue, the finished list, the sent log and the counters;
 * published request fields and doneActions_ are touched without it, so they belong to the frame
 * thread.
 */
#include "platform/net/http.h"

#include <algorithm>
#include <exception>
#include <span>

namespace platform {

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport, std::chrono::milliseconds timeout,
                       int workers)
    : transport_(std::move(transport)), timeout_(timeout) {
  // Zero or a negative count still gives one worker, since without any the queue would never
  // drain.
  const int count = std::max(1, workers);
  workers_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { workerLoop(); });
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  {
    // stopping_ changes under the lock so that a worker about to sleep cannot miss it. The wait
    // releases the mutex, which running workers need to store their results and lower running_.
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    idle_.wait_for(lock, shutdownGrace_, [this] { return running_ == 0; });
  }
  transport_->abort();
  // Joined without holding mutex_, because a worker takes it once more after its transfer returns.
  for (auto& worker : workers_) worker.join();

  // Workers are gone, so the remaining state is ours alone.
  for (auto& finished : finished_) publish(finished);
  finished_.clear();
  // Must come before the cancelled requests are published: publishing marks them done, and their
  // actions would then survive this filter and run.
  std::erase_if(doneActions_, [](const DoneAction& a) { return !a.request->done(); });
  for (auto& request : queue_) {
    Finished cancelled{request, {0, "", "cancelled"}, std::nullopt};
    publish(cancelled);
  }
  queue_.clear();
  unpublished_ = 0;
  runDoneActions();
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url) {
  return send({HttpRequestSpec::Kind::Get, std::move(url), {}, std::nullopt});
}

std::shared_ptr<HttpRequest> HttpClient::postForm(std::string url, HttpFields fields) {
  return send({HttpRequestSpec::Kind::PostForm, std::move(url), std::move(fields), std::nullopt});
}

std::shared_ptr<HttpRequest> HttpClient::postMultipart(std::string url, HttpFields fields,
                                                       HttpFilePart file) {
  return send({HttpRequestSpec::Kind::PostMultipart, std::move(url), std::move(fields),
               std::move(file)});
}

std::shared_ptr<HttpRequest> HttpClient::send(HttpRequestSpec req) {
  auto request = std::make_shared<HttpRequest>(std::move(req));
  {
    // One lock covers the log and the queue, so both keep the same order even with several
    // senders.
    std::lock_guard lock(mutex_);
    sentLog_.push_back(request->details());
    queue_.push_back(request);
    ++unpublished_;
  }
  wake_.notify_one();
  return request;
}

void HttpClient::poll() {
  std::vector<Finished> ready;
  {
    // The swap keeps the lock short and leaves publishing outside it. With three requests sent and
    // two finished, unpublished_ drops from 3 to 1.
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
    unpublished_ -= ready.size();
  }
  for (auto& finished : ready) publish(finished);
  if (!ready.empty()) runDoneActions();
}

void HttpClient::whenDone(std::shared_ptr<HttpRequest> request,
                          std::function<void(const HttpRequest&)> action) {
  if (!request || !action) return;
  if (request->done()) {
    action(*request);
    return;
  }
  doneActions_.push_back({std::move(request), std::move(action)});
}

void HttpClient::runDoneActions() {
  // Taken out first: an action may itself call whenDone.
  std::vector<DoneAction> due;
  for (auto it = doneActions_.begin(); it != doneActions_.end();) {
    if (it->request->done()) {
      due.push_back(std::move(*it));
      it = doneActions_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : due) d.action(*d.request);
}

bool HttpClient::settle(std::chrono::milliseconds limit) {
  // Whatever finished is published even when the wait times out; only the return value tells the
  // difference.
  const bool idle = waitIdleForTests(limit);
  poll();
  return idle;
}

std::vector<HttpRequestSpec> HttpClient::takeSentLog() {
  std::lock_guard lock(mutex_);
  return std::exchange(sentLog_, {});
}

std::size_t HttpClient::pending() const {
  std::lock_guard lock(mutex_);
  return unpublished_;
}

bool HttpClient::waitIdleForTests(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // An empty queue alone is not idle, as a transfer may still be running.
  return idle_.wait_for(lock, limit, [this] { return queue_.empty() && running_ == 0; });
}

void HttpClient::workerLoop() {
  for (;;) {
    std::shared_ptr<HttpRequest> request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Tested before the queue is touched, so requests still waiting stay there for shutdown() to
      // cancel.
      if (stopping_) return;
      request = std::move(queue_.front());
      queue_.pop_front();
      // Raised under the same lock as the pop, so no waiter can see an empty queue and a zero
      // count while this request is in hand.
      ++running_;
    }
    Finished finished = run(std::move(request));
    {
      // Storing the result and lowering running_ together means that whoever sees zero also finds
      // every result in finished_.
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(finished));
      --running_;
    }
    idle_.notify_all();
  }
}

HttpClient::Finished HttpClient::run(std::shared_ptr<HttpRequest> request) {
  Finished finished{std::move(request), {}, std::nullopt};
  HttpResult& result = finished.result;
  // An exception leaving a thread function would terminate the process, so it becomes a failed
  // result with status 0.
  try {
    result = transport_->perform(finished.request->details(), timeout_);
  } catch (const std::exception& e) {
    result = {0, "", std::string("transport failed: ") + e.what()};
  } catch (...) {
    result = {0, "", "transport failed"};
  }

  if (!result.error.empty()) {
    // A broken transfer may have delivered part of a body; never pass it on.
    result.body.clear();
  } else if (result.body.size() > kMaxBodyBytes) {
    // Checked here too, so every transport is held to the same bound.
    result.body.clear();
    result.error = "answer too large";
  } else if (result.status >= 400) {
    // Unlike the two cases above, the body is kept: a small 404 answer ends with error "HTTP 404"
    // and its text readable. Status 0 without an error, as from a file URL, goes on to decoding.
    result.error = "HTTP " + std::to_string(result.status);
  } else {
    // Decoding here keeps the frame thread free of image work.
    const auto* bytes = reinterpret_cast<const uint8_t*>(result.body.data());
    finished.picture = decodeImage(std::span(bytes, result.body.size()), kMaxPictureSide);
  }
  return finished;
}

// Moves the body, error and picture out, so a Finished can be published only once.
void HttpClient::publish(Finished& finished) {
  HttpRequest& request = *finished.request;
  request.status_ = finished.result.status;
  request.body_ = std::move(finished.result.body);
  request.error_ = std::move(finished.result.error);
  request.picture_ = std::move(finished.picture);
  request.done_ = true;
}

}  // namespace platform
