// quarbel-vorizareda: the desktop program.

#include "app/main_window.h"
#include "generator/conversion_setup.h"
#include "records/ui/record_page_box.h"
#include "settings/program_folders.h"
#include "settings/program_settings.h"
#include "settings/ui/parameters_window.h"
#include "text/paths.h"
#include "widgets/guarded_application.h"
#include "widgets/program_banner.h"
#include "widgets/program_splash.h"
#include "widgets/terminate_signal.h"
#include "wordproc/libreoffice_word_processor.h"
#include "wordproc/page_cache.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <unistd.h>

int main(int argc, char** argv) {
  // The editor's browser engine refuses to start its sandbox under the root account (a
  // container, a live system); it runs without one there.
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // A file size limit must not end the program midway through a write: the write fails and
  // is reported as any other.
  std::signal(SIGXFSZ, SIG_IGN);
  quarbel::GuardedApplication app(argc, argv);
  QTranslator qtTranslations;
  if (qtTranslations.load(QLocale(QLocale::Ukrainian), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtTranslations);

  const quarbel::ProgramFolders folders = quarbel::FindProgramFolders(quarbel::ExecutableFolder());
  QApplication::setWindowIcon(QIcon::fromTheme(
      QStringLiteral("org.quarbel.Vorizareda"),
      QIcon(QString::fromStdString(
          (folders.data / "Icons" / "Software" / "quarbel-vorizareda.png").string()))));
  quarbel::MainWindow box(folders);
  // The settings of the last run.
  quarbel::ProgramSettings settings = quarbel::RestoreSettings(folders.settings);
  // Settings that are there but cannot be read are said once and never written over.
  const std::optional<std::string> settingsProblem = quarbel::SettingsReadProblem(folders.settings);
  // The conversion's set-up follows the settings as they are when a helper starts.
  const auto setup = [&folders, &settings] {
    quarbel::ConversionSetup setup;
    setup.helper = folders.helper;
    setup.helperMemoryMB = settings.wordProcessorMemoryMB;
    setup.documentTimeLimitSeconds = settings.documentTimeLimit;
    setup.jobs = settings.wordProcessorJobs;
    if (settings.pageCacheMB > 0)
      setup.cacheBytes = static_cast<std::uint64_t>(settings.pageCacheMB) << 20;
    return setup;
  };
  box.SetWordProcessorFactory([setup] { return quarbel::HelperFactory(setup())(); });
  if (settings.wordProcessorJobs > 0)
    box.SetWordJobs(settings.wordProcessorJobs);
  box.SetMasteryScore(settings.masteryScore);
  box.SetRecoveryFile(folders.settings / "Незбережена структура.QCT");
  box.SetPageCache(quarbel::PageCacheOf(setup()));
  box.ApplySettings(settings);
  box.SetStoreSettings([&] {
    settings = box.CollectSettings(settings);
    if (!settingsProblem)
      quarbel::StoreSettings(folders.settings, settings);
  });
  // The end of a desktop session (or `kill`) closes the window as its close button does: the
  // settings are kept, and an unsaved course is asked about.
  quarbel::CloseOnTerminate(box);

  // The main window comes when the splash goes: after five seconds, or at once on a click.
  quarbel::ProgramSplash splash(
      quarbel::ProgramBanner(QSize(500, 250), 28,
                             {QStringLiteral("Електронний посібник з ваших документів"),
                              QStringLiteral("версія 2.0.0")}),
      [&box, &argv, argc, &settingsProblem] {
        box.show();
        if (settingsProblem)
          box.Warn(*settingsProblem);
        // A course a crash or a kill left unsaved, before anything else.
        box.OfferRecovery();
        // A structure file named on the command line (a double click on a course).
        if (argc > 1)
          box.OpenStructureFile(std::filesystem::path(argv[1]));
      });
  splash.show();
  QTimer::singleShot(5000, &splash, [&splash] { splash.Dismiss(); });
  return app.exec();
}
