/*
 * Grows a window rectangle by the test's frame, only for kFramedWindowStyle: side 8 and caption 23
 * turn (0, 0, 100, 100) into (-8, -31, 108, 108). The object is the installed desktop metrics
 * while it lives.
 */
#include "support/FakeDesktopMetrics.h"

#include "app/WindowStyle.h"

FakeDesktopMetrics::FakeDesktopMetrics() { SetDesktopMetrics(this); }

FakeDesktopMetrics::~FakeDesktopMetrics() { SetDesktopMetrics(nullptr); }

void FakeDesktopMetrics::AdjustWindowRectForStyle(ScreenRect& rect, uint32_t style) {
  if (style != kFramedWindowStyle) {
    return;
  }
  rect.left -= m_frameSide;
  rect.right += m_frameSide;
  rect.top -= m_frameSide + m_frameCaption;
  rect.bottom += m_frameSide;
}
