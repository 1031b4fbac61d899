// ostrabel-host lock-wait PLUGIN [--seconds S] [--no-idle]
// How long a host's audio thread can wait for the plug-in while its editor is
// busy: the editor open in a real window, a knob dragged up and down without
// pause and another set by the host every few milliseconds, so the editor
// repaints at its full rate; meanwhile a second thread calls getParameter,
// which takes the instance lock as every audio callback does, and times each call.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

#include "snapshot.h"
#include "snapshot_display.h"
#include "test_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// The Level knob's centre and how far a drag goes from it.
constexpr std::int32_t kKnobX = 31;
constexpr std::int32_t kKnobY = 131;
constexpr std::int32_t kDragReach = 40;

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  const std::size_t i = std::min(values.size() - 1, static_cast<std::size_t>(fraction * double(values.size())));
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(i), values.end());
  return values[i];
}

}  // namespace

const char* LockWaitUsage() {
  return "  ostrabel-host lock-wait PLUGIN [--seconds S] [--no-idle]\n"
         "      the longest wait for the instance lock while the editor repaints at full rate and a knob is dragged\n";
}

int LockWait(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << "usage:\n" << LockWaitUsage();
    return 2;
  }
  double seconds = 3.0;
  EditIdle idle = EditIdle::Sent;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--seconds" && i + 1 < args.size()) {
      seconds = std::atof(args[++i].c_str());
    } else if (args[i] == "--no-idle") {
      idle = EditIdle::NotSent;
    } else {
      std::cerr << "usage:\n" << LockWaitUsage();
      return 2;
    }
  }
  std::vector<std::string> again = {"lock-wait"};
  again.insert(again.end(), args.begin(), args.end());
  if (const int status = RunOnPrivateDisplay(again); status >= 0) return status;

  EditorHostWindow window;
  PluginLibrary library;
  if (!window.Available() || !library.Load(args[0])) {
    std::cerr << "ostrabel-host: lock-wait: " << (window.Available() ? library.Error() : window.Error()) << "\n";
    return 1;
  }
  TestHost host;
  host.recording = false;  // the probe thread and the editor's callbacks run at once
  PluginInstance plugin(host, library.Entry());
  if (!plugin.Valid()) return 1;
  plugin.Start(48000.0, 256);
  AEffect* effect = plugin.Effect();
  if ((effect->flags & effFlagsHasEditor) == 0 || window.OpenEditor(effect) == 0) {
    std::cerr << "ostrabel-host: lock-wait: no editor\n";
    return 1;
  }
  window.Pump(200, idle);

  // A parameter change as the host makes one, for comparison.
  std::vector<double> changes;
  for (int i = 0; i < 2000; ++i) {
    const Clock::time_point start = Clock::now();
    effect->setParameter(effect, 2, float(i % 100) / 100.0f);
    changes.push_back(Microseconds(Clock::now() - start));
  }

  std::atomic<bool> running{true};
  std::vector<double> waits;
  waits.reserve(200000);
  std::thread probe([&] {
    while (running.load()) {
      const Clock::time_point start = Clock::now();
      (void)effect->getParameter(effect, 0);
      waits.push_back(Microseconds(Clock::now() - start));
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  window.Press(MouseButton::Left, kKnobX, kKnobY);
  for (int step = 0; Clock::now() < end; ++step) {
    const std::int32_t phase = step % (4 * kDragReach);
    const std::int32_t offset = phase < 2 * kDragReach ? phase - kDragReach : 3 * kDragReach - phase;
    window.DragTo(kKnobX, kKnobY + offset);
    effect->setParameter(effect, 1, float(step % 50) / 50.0f);
    window.Pump(4, idle);
  }
  window.Release(MouseButton::Left, kKnobX, kKnobY);
  running.store(false);
  probe.join();
  window.Pump(100, idle);
  window.CloseEditor(effect);

  std::printf("lock-wait: %zu probes over %.1f s, %s\n", waits.size(), seconds,
              idle == EditIdle::Sent ? "with effEditIdle" : "without effEditIdle");
  const auto over = [&](double limit) {
    return static_cast<long>(std::count_if(waits.begin(), waits.end(), [limit](double w) { return w > limit; }));
  };
  std::printf(
      "  wait for the instance lock: median %.1f us, 99.9%% %.1f us, worst %.1f us; over 50 us: %ld, over 1 ms: %ld\n",
      Percentile(waits, 0.5), Percentile(waits, 0.999), *std::max_element(waits.begin(), waits.end()), over(50.0),
      over(1000.0));
  std::printf("  one parameter change (setParameter): median %.1f us, worst %.1f us\n", Percentile(changes, 0.5),
              *std::max_element(changes.begin(), changes.end()));
  return 0;
}
