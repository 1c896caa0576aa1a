/*
 * Shows the wait cursor while the object lives, then restores the cursor it replaced.
 */
#include "core/CWaitCursor.h"

namespace SkinUI {

// SetCursor returns the previous cursor, which the destructor puts back.
CWaitCursor::CWaitCursor() : m_hOrigCursor(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { ::SetCursor(m_hOrigCursor); }

}  // namespace SkinUI
