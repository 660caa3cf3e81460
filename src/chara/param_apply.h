// Parameter changes applied to a character's command definitions: the
// arrange command's records, read against the catalogue of src/data.
#pragma once

#include "data/event/param_catalogue.h"

class cChara;
class cHero;
class cRunFlow;

// Applies one record to a command definition when the record names the
// command's kind: the row's value combined with the operand, kept within
// the row's limits, stored back.
void ApplyParamChange(cEdCmd& cmd, const ParamChangeRecord& record, cChara& chara);
// Each record of the running flow's list in order; nothing without a flow.
void ApplyParamChangeList(cEdCmd& cmd, cChara& chara, cRunFlow* flow);
// Each record of the hero's own list in order.
void ApplyParamChangeChara(cEdCmd& cmd, cHero& hero);
