/*
 * Turns a ConversionSetup into what a conversion uses: a factory of helper word processors, an
 * optional page cache, and the options that join them with a job count.
 */
#include "generator/conversion_setup.h"

#include "wordproc/libreoffice_word_processor.h"

namespace quarbel {

WordPageOptions::Factory HelperFactory(const ConversionSetup& setup) {
  HelperOptions helper;
  helper.helper = setup.helper;
  helper.memoryLimitMB = setup.helperMemoryMB;
  // A limit of 0 or less leaves callLimit unset, so the helper keeps its own default.
  if (setup.documentTimeLimitSeconds > 0)
    helper.callLimit = std::chrono::seconds(setup.documentTimeLimitSeconds);
  // The options are captured by copy, so each call starts a new processor with the same settings.
  return [helper] { return std::make_unique<LibreOfficeWordProcessor>(helper); };
}

std::unique_ptr<PageCache> PageCacheOf(const ConversionSetup& setup) {
  if (!setup.cache)
    return nullptr;
  return std::make_unique<PageCache>(PageCache::DefaultFolder(), setup.cacheBytes);
}

WordPageOptions WordPageOptionsOf(const ConversionSetup& setup, WordPageOptions::Factory factory,
                                  const PageCache* cache) {
  WordPageOptions options;
  options.factory = std::move(factory);
  options.jobs = setup.jobs > 0 ? setup.jobs : DefaultWordPageJobs();
  options.cache = cache;
  // The version is only looked up when there is a cache to key pages by it.
  if (cache)
    options.version = WordPageVersion(setup.helper);
  return options;
}

} // namespace quarbel
