/*
 * Each switch reads one flag of the system settings and reports whether it is nonzero. None of
 * them keeps state, so every call reads the current system data again.
 */
#include "chara/chara_settings.h"

#include "chara/chara_world.h"
#include "data/system/system_data.h"

bool OldFlight() { return SystemSettings().m_bRule818b != 0; }
bool RescaleKeepsFeet() { return SystemSettings().m_bRescaleFeet != 0; }
bool InvincibleColourChange() { return SystemSettings().m_bPaletteColourChange != 0; }
bool OldAutoScroll() { return SystemSettings().m_bScrollFollow != 0; }
bool CeilingKeepsKnockBack() { return SystemSettings().m_bRule781 != 0; }
bool OldJump() { return SystemSettings().m_bRule749 != 0; }
bool ScrollRelativeMovement() { return SystemSettings().m_bRule783 != 0; }
