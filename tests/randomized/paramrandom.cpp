// The randomized sessions from the command line, for long runs and for
// finding the few steps a failure needs:
//   paramrandom run CONTROL SEED STEPS                one seed
//   paramrandom replay CONTROL SEED 'STEP STEP ...'    given steps (SEED builds the control)
//   paramrandom soak CONTROL SECONDS [SEED] [STEPS]   seed after seed (from SEED) for SECONDS
//   paramrandom shrink CONTROL SEED 'STEP ...'        the shortest step list that still fails
//                                                     (each try in a child process)
//   paramrandom steps SEED COUNT                      prints the steps of a seed
// CONTROL: label, listbox, checklist, treeview, delegate. Exit status 0: no failure.
// PARAM_RANDOM_TOLERATE=rule,rule,... counts those invariants' breaking
// without failing (faults already known, see tests/test_randomized.cpp).
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLocale>
#include <QProcess>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/SysUtils.h"
#include "tests/randomized/Randomized.h"

using namespace paramcontrols;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: paramrandom run CONTROL SEED STEPS | replay CONTROL SEED 'STEPS' | soak CONTROL SECONDS "
               "[SEED] [STEPS] | shrink CONTROL SEED 'STEPS' | steps SEED COUNT\n");
  return 2;
}

// Prints a failure with what it takes to replay it; 1.
int Report(const std::string& control, std::uint64_t seed, const std::vector<randomized::Step>& steps,
           const randomized::Failure& f) {
  const size_t n = std::min(steps.size(), static_cast<size_t>(f.step + 1));
  const std::vector<randomized::Step> upTo(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(n));
  std::printf("Randomized failure [%s]: %s\ncontrol %s, seed %llu, after step %d of %zu\nlast events:\n%s"
              "steps: %s\n",
              f.rule.c_str(), f.what.c_str(), control.c_str(), static_cast<unsigned long long>(seed), f.step, steps.size(),
              f.context.c_str(), randomized::ToText(upTo).c_str());
  std::fflush(stdout);
  return 1;
}

// What a child's failure was, to tell one failure from another while shrinking.
std::string Signature(int exitCode, bool crashed, const QByteArray& out, const QByteArray& err) {
  if (!crashed && exitCode == 0) return std::string();
  const int at = out.indexOf("Randomized failure [");
  if (at >= 0) {
    QByteArray rule = out.mid(at + 20);
    return "failure " + rule.left(rule.indexOf(']')).toStdString();
  }
  const int asan = err.indexOf("ERROR: AddressSanitizer: ");
  if (asan >= 0) {
    QByteArray kind = err.mid(asan + 25);
    return "asan " + kind.left(kind.indexOf(' ')).toStdString();
  }
  if (err.contains("runtime error:")) return "ubsan";
  if (err.contains("did not return within")) return "hang";
  return "crash";
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans", 10));
  std::setlocale(LC_ALL, "C");
  LoadFormatSettings(QLocale::c());
  const QStringList args = QCoreApplication::arguments();
  std::set<std::string> tolerated;
  for (const QString& rule : qEnvironmentVariable("PARAM_RANDOM_TOLERATE").split(u',', Qt::SkipEmptyParts))
    tolerated.insert(rule.trimmed().toStdString());
  if (qEnvironmentVariableIsSet("PARAM_RANDOM_WATCHDOG"))
    randomized::Session::SetWatchdogSeconds(qEnvironmentVariableIntValue("PARAM_RANDOM_WATCHDOG"));
  if (args.size() < 2) return Usage();
  const QString cmd = args[1];

  if (cmd == "steps" && args.size() == 4) {
    std::printf("%s\n", randomized::ToText(randomized::Generate(args[2].toULongLong(), args[3].toInt())).c_str());
    return 0;
  }
  if (args.size() < 4) return Usage();
  const std::string control = args[2].toStdString();
  if (!randomized::MakeAdapter(control)) {
    std::fprintf(stderr, "no control named %s\n", control.c_str());
    return 2;
  }

  if (cmd == "run" && args.size() == 5) {
    const std::uint64_t seed = args[3].toULongLong();
    const auto steps = randomized::Generate(seed, args[4].toInt());
    if (const auto f = randomized::RunSteps(control, seed, steps, tolerated)) return Report(control, seed, steps, *f);
    std::printf("control %s, seed %llu: %zu steps, no failure\n", control.c_str(),
                static_cast<unsigned long long>(seed), steps.size());
    return 0;
  }

  if ((cmd == "replay" || cmd == "shrink") && args.size() == 5) {
    const std::uint64_t seed = args[3].toULongLong();
    std::vector<randomized::Step> steps;
    std::string error;
    if (!randomized::FromText(args[4].toStdString(), steps, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    if (cmd == "replay") {
      if (const auto f = randomized::RunSteps(control, seed, steps, tolerated)) return Report(control, seed, steps, *f);
      std::printf("no failure in %zu steps\n", steps.size());
      return 0;
    }
    // Each try runs in a child process, so that a crash or a sanitizer report
    // counts as a failure like a broken invariant does.
    int tries = 0;
    const auto signatureOf = [&](const std::vector<randomized::Step>& s) {
      QProcess child;
      child.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("replay"), QString::fromStdString(control), args[3],
                   QString::fromStdString(randomized::ToText(s))});
      if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        return std::string("hang");
      }
      ++tries;
      return Signature(child.exitCode(), child.exitStatus() == QProcess::CrashExit, child.readAllStandardOutput(),
                       child.readAllStandardError());
    };
    const std::string original = signatureOf(steps);
    if (original.empty()) {
      std::printf("the %zu steps do not fail\n", steps.size());
      return 0;
    }
    std::printf("shrinking %zu steps that fail with: %s\n", steps.size(), original.c_str());
    std::fflush(stdout);
    const auto shrunk = randomized::Shrink(
        steps, [&](const std::vector<randomized::Step>& s) { return signatureOf(s) == original; },
        [](const std::vector<randomized::Step>& s) {
          std::printf("  %zu steps still fail\n", s.size());
          std::fflush(stdout);
        });
    std::printf("%zu steps (%d tries) fail with: %s\ncontrol %s, seed %s\nsteps: %s\n", shrunk.size(), tries,
                original.c_str(), control.c_str(), qPrintable(args[3]), randomized::ToText(shrunk).c_str());
    return 1;
  }

  if (cmd == "soak") {
    const qint64 ms = args[3].toLongLong() * 1000;
    std::uint64_t seed = args.size() > 4 ? args[4].toULongLong() : 1;
    const int count = args.size() > 5 ? args[5].toInt() : 400;
    QElapsedTimer clock;
    clock.start();
    long long steps = 0;
    int seeds = 0;
    const std::uint64_t first = seed;
    while (clock.elapsed() < ms) {
      std::fprintf(stderr, "running control %s seed %llu\n", control.c_str(), static_cast<unsigned long long>(seed));
      const auto list = randomized::Generate(seed, count);
      if (const auto f = randomized::RunSteps(control, seed, list, tolerated)) return Report(control, seed, list, *f);
      steps += count;
      ++seeds;
      ++seed;
    }
    std::printf("control %s: seeds %llu..%llu (%d seeds), %lld steps in %.0f s, no failure\n", control.c_str(),
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(seed - 1), seeds, steps,
                clock.elapsed() / 1000.0);
    return 0;
  }
  return Usage();
}
