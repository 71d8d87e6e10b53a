#pragma once

#include "generator/word_pages.h"
#include "wordproc/page_cache.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace quarbel {

// What a conversion needs besides its course, set up alike by the desktop program (from its
// settings) and by quarbel-convert (from its options): how a helper is started, how many
// work side by side, and the page cache.
struct ConversionSetup {
  std::filesystem::path helper;     // the quarbel-wordproc program
  size_t helperMemoryMB = 0;        // 0: DefaultHelperMemoryLimitMB()
  int documentTimeLimitSeconds = 0; // 0: the helper's own default
  int jobs = 0;                     // 0: DefaultWordPageJobs()
  bool cache = true;
  std::uint64_t cacheBytes = PageCache::kDefaultLimit;
};

// A new word processor for each helper, started as the setup says.
WordPageOptions::Factory HelperFactory(const ConversionSetup& setup);

// The user's page cache, or nothing when the setup turns it off.
std::unique_ptr<PageCache> PageCacheOf(const ConversionSetup& setup);

// The options of one conversion: helpers from `factory` (the setup's own, or one that hands
// out a waiting helper first), the setup's number of them, and `cache` with the version of
// what makes the pages.
WordPageOptions WordPageOptionsOf(const ConversionSetup& setup, WordPageOptions::Factory factory,
                                  const PageCache* cache);

} // namespace quarbel
