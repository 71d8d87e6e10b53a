/*
 * Converts a course's Word documents to pages ahead of use, on worker threads. The constructor
 * fills each document's slot from the page cache where it can and queues the rest in course order.
 * Workers take queue entries under the mutex, start their own word processor on first need,
 * convert, store the page in the cache and mark the slot done. Take waits on the condition
 * variable for a slot, Stop sets the flag and aborts running processors through processors_, and
 * the destructor joins every worker.
 */
#include "generator/word_pages.h"

#include "text/sha256.h"
#include "wordproc/libreoffice_install.h"
#include "wordproc/page_normaliser.h"

#include <algorithm>
#include <chrono>

namespace quarbel {
namespace {

namespace fs = std::filesystem;

} // namespace

int DefaultWordPageJobs() {
  // hardware_concurrency may return 0; the clamp turns that into 1 and caps the count, so 8 cores
  // give 4.
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 4u));
}

// Any change to the format number, the helper's hash or the LibreOffice stamp changes every cache
// key, so no page made otherwise is reused.
std::string WordPageVersion(const fs::path& helper) {
  std::string version = "page-format " + std::to_string(kPageFormatVersion) + "\n";
  try {
    version += "helper " + Sha256OfFile(helper) + "\n";
  } catch (const std::exception&) {
    version += "helper missing\n";
  }
  return version + LibreOfficeStamp();
}

WordPages::WordPages(WordPageOptions options, std::vector<fs::path> documents)
    : options_(std::move(options)), documents_(std::move(documents)), slots_(documents_.size()) {
  for (size_t i = 0; i < documents_.size(); ++i) {
    if (options_.cache) {
      // A document's links to other files lead from its own place: a page is kept for its
      // document's place as well as its bytes, never for the textbook's.
      slots_[i].key = PageCache::KeyOf(documents_[i], options_.version + "\n" +
                                                          fs::absolute(documents_[i]).string());
      if (slots_[i].key) {
        if (auto page = options_.cache->Find(*slots_[i].key)) {
          slots_[i].done = true;
          slots_[i].outcome.state = Outcome::State::Ready;
          slots_[i].outcome.page = std::move(*page);
          continue;
        }
      }
    }
    queue_.push_back(i);
  }
  // An empty queue starts no worker; jobs 4 with 2 uncached documents starts 2, and jobs 0 or
  // below counts as 1.
  const size_t helpers = std::min<size_t>(std::max(options_.jobs, 1), queue_.size());
  processors_.assign(helpers, nullptr);
  for (size_t worker = 0; worker < helpers; ++worker)
    workers_.emplace_back(&WordPages::Work, this, static_cast<int>(worker));
}

WordPages::~WordPages() {
  Stop();
  for (std::thread& worker : workers_)
    worker.join();
}

void WordPages::Stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  for (WordProcessor* word : processors_)
    if (word)
      word->abort();
  changed_.notify_all();
}

int WordPages::helpersStarted() const {
  std::lock_guard lock(mutex_);
  return started_;
}

WordPages::Outcome WordPages::Take(size_t index, const std::function<void()>& waiting) {
  std::unique_lock lock(mutex_);
  while (!slots_[index].done) {
    // Waking every 50 ms, and not only when notified, lets `waiting` run regularly; the lock is
    // dropped around it so workers can report meanwhile.
    changed_.wait_for(lock, std::chrono::milliseconds(50));
    if (!slots_[index].done && waiting) {
      lock.unlock();
      waiting();
      lock.lock();
    }
  }
  // The outcome is moved out, so a second Take of the same index gets the moved-from outcome.
  return std::move(slots_[index].outcome);
}

void WordPages::Work(int worker) {
  const fs::path scratch = options_.scratch.string() + "-job" + std::to_string(worker + 1);
  std::unique_ptr<WordProcessor> word;
  bool missing = false;
  for (;;) {
    size_t index;
    {
      std::lock_guard lock(mutex_);
      if (stopping_ || next_ >= queue_.size())
        break;
      index = queue_[next_++];
    }
    Outcome outcome;
    if (!word && !missing) {
      // A word processor that is there but cannot be started counts as missing: the teacher
      // learns what to install either way.
      std::unique_ptr<WordProcessor> made;
      try {
        made = options_.factory();
        {
          std::lock_guard lock(mutex_);
          // Registered before start() so that Stop can abort a processor that hangs while
          // starting.
          processors_[static_cast<size_t>(worker)] = made.get();
        }
        if (made->start()) {
          word = std::move(made);
          std::lock_guard lock(mutex_);
          ++started_;
        } else {
          missing = true;
        }
      } catch (...) {
        missing = true;
      }
      if (missing) {
        std::lock_guard lock(mutex_);
        processors_[static_cast<size_t>(worker)] = nullptr;
      }
    }
    // Once its processor is missing, this worker reports each later document it takes as Missing
    // without trying again.
    if (missing) {
      outcome.state = Outcome::State::Missing;
    } else {
      try {
        outcome.page = ConvertDocument(*word, documents_[index], scratch);
        // The base records the scratch folder that the page's relative links lead from.
        outcome.page.base = fs::absolute(scratch).lexically_normal().string();
        outcome.state = Outcome::State::Ready;
        // Only successful conversions are cached, under the key the constructor computed.
        if (options_.cache && slots_[index].key)
          options_.cache->Keep(*slots_[index].key, outcome.page);
      } catch (...) {
        outcome.state = Outcome::State::Failed;
        outcome.failure = std::current_exception();
      }
    }
    {
      std::lock_guard lock(mutex_);
      slots_[index].outcome = std::move(outcome);
      slots_[index].done = true;
    }
    changed_.notify_all();
  }
  // Reached when the queue runs out or Stop was called.
  if (word)
    word->quit();
  std::lock_guard lock(mutex_);
  processors_[static_cast<size_t>(worker)] = nullptr;
  // `word` goes after the pointer: Stop never reaches a word processor that is gone.
}

} // namespace quarbel
