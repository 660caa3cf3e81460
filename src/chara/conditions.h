// Condition lists of flows, map cells, items and characters, evaluated for a
// character; and the status operation of the command "ステータスの操作".
#pragma once

#include <cstdint>
#include <vector>

class cChara;
class cEdCmd;
class cEdCond;
class cRunCmd;

// Rule 0: every condition holds (an empty list holds); rule 1: one holds
// (an empty list does not); any other rule: false. Evaluation stops at the
// deciding condition (no random value is drawn for the later ones).
bool CheckCondList(const std::vector<cEdCond>& conds, int rule, cChara& chara);
bool CheckCond(const cEdCond& cond, cChara& chara);
// Kind 4, the status condition.
bool EvalCondition(const cEdCond& cond, cChara& chara);
// Kinds 5, 6 and 7 on the condition's character.
bool TestStatusCond(const cEdCond& cond, cChara& chara);
bool TestStateCond(const cEdCond& cond, cChara& chara);
bool TestDistanceCond(const cEdCond& cond, cChara& chara);

// The comparison value of a status condition or a status operation: a
// constant, a random value, a status or a variable. False when it cannot be
// read (an empty target slot, a computer character's sight).
bool ReadRightValue(int source, std::int32_t constant, std::int32_t low, std::int32_t high, int subject,
                    int property, int store, int index, cChara& chara, std::int32_t& out);

// The status operation on the running character with the command's 18
// parameters.
void ChangeStatusCmd(cChara& chara, const cEdCmd& cmd);
