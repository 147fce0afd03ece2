#include "platform/DesktopMetrics.h"

namespace {

// The host build shows no windows: it answers as a 1920 x 1080 desktop without a taskbar,
// whose windows have no frame.
class HostDesktopMetrics : public DesktopMetrics {
public:
  void GetDesktopResolution(int32_t& width, int32_t& height) override {
    width = 1920;
    height = 1080;
  }
  ScreenRect GetTaskbarRect() override { return ScreenRect(); }
  void AdjustWindowRectForStyle(ScreenRect&, uint32_t) override {}
};

}  // namespace

DesktopMetrics& NativeDesktopMetrics() {
  static HostDesktopMetrics metrics;
  return metrics;
}
