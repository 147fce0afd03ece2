/*
 * Dispatches desktop questions to the metrics installed by SetDesktopMetrics, or to the platform's
 * own when none are installed. Only the pointer is stored, so installed metrics must stay alive
 * while they are installed.
 */
#include "platform/DesktopMetrics.h"

namespace {

DesktopMetrics* g_installed = nullptr;

}  // namespace

DesktopMetrics& GetDesktopMetrics() { return g_installed != nullptr ? *g_installed : NativeDesktopMetrics(); }

void SetDesktopMetrics(DesktopMetrics* metrics) { g_installed = metrics; }

void GetDesktopResolution(int32_t& width, int32_t& height) {
  GetDesktopMetrics().GetDesktopResolution(width, height);
}

void AdjustWindowRectForStyle(ScreenRect& rect, uint32_t style) {
  GetDesktopMetrics().AdjustWindowRectForStyle(rect, style);
}
