#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/file_operations.h"

namespace quillmark::testing {

// File steps that each stop at a gate until the test lets them through: a share that stops
// answering, under the test's control. Step n (counted from 1 over every scope) announces that it
// has begun, then waits until the test lets steps up to n return. A copy in hand gives up at once,
// as a real one does between its chunks, when the stop its scope was given is asked for. It
// records every step that returned, and whether it was carried out or given up.
class GatedFileOperations final : public FileOperations {
 public:
  struct Step {
    bool copy = false;
    std::u16string from;
    std::u16string to;
    bool carriedOut = false;  // false: a copy that was stopped half-way, leaving nothing
    bool operator==(const Step&) const = default;
  };

  // Lets every step up to and including the n-th return (a huge n opens the gate for good).
  void Let(int n) {
    {
      const std::lock_guard lock(lock_);
      let_ = n;
    }
    changed_.notify_all();
  }
  void LetAll() { Let(1 << 30); }
  // Waits until the n-th step has begun; false if it has not within a few seconds.
  bool WaitBegun(int n) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return begun_ >= n; });
  }
  std::vector<Step> Steps() const {
    const std::lock_guard lock(lock_);
    return steps_;
  }
  int Begun() const {
    const std::lock_guard lock(lock_);
    return begun_;
  }
  int Scopes() const {
    const std::lock_guard lock(lock_);
    return scopes_;
  }

  std::unique_ptr<FileSteps> BeginSteps(const std::u16string&, const FileIdentity&) override {
    const std::lock_guard lock(lock_);
    ++scopes_;
    return std::make_unique<Gated>(*this);
  }

 private:
  class Gated final : public FileSteps {
   public:
    explicit Gated(GatedFileOperations& owner) : owner_(owner) {}
    bool Rename(const std::u16string& oldName, const FileIdentity&, const std::u16string& newName) override {
      return owner_.Pass({false, oldName, newName}, {});
    }
    bool Copy(const std::u16string& sourceName, const FileIdentity&, const std::u16string& newName) override {
      return owner_.Pass({true, sourceName, newName}, stop_);
    }
    void StopWhen(std::stop_token stop) override { stop_ = std::move(stop); }

   private:
    GatedFileOperations& owner_;
    std::stop_token stop_;
  };

  bool Pass(Step step, const std::stop_token& stop) {
    // Wakes the gate when the stop comes, as a copy's next chunk would notice it.
    const std::stop_callback wake(stop, [this] {
      { const std::lock_guard lock(lock_); }
      changed_.notify_all();
    });
    std::unique_lock lock(lock_);
    const int n = ++begun_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return let_ >= n || stop.stop_requested(); });
    step.carriedOut = let_ >= n;
    steps_.push_back(step);
    return step.carriedOut;
  }

  mutable std::mutex lock_;
  std::condition_variable changed_;
  int let_ = 0;
  int begun_ = 0;
  int scopes_ = 0;
  std::vector<Step> steps_;
};

}  // namespace quillmark::testing
