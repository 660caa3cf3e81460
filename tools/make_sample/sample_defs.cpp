/*
 * Each helper default-constructs one definition or command, sets its name through Sjis and the
 * given numbers, narrowed by static_cast to the field types, and leaves every other field at its
 * default.
 */
#include "make_sample/sample_defs.h"

#include "platform/os/text.h"

cEdBlock SampleBlock(const char* name, int graphic, int collision) {
  cEdBlock b;
  b.name = Sjis(name);
  b.graphic = static_cast<std::int16_t>(graphic);
  b.collision = static_cast<std::uint8_t>(collision);
  return b;
}

cEdChara SampleChara(const char* name, int graphic, int op) {
  cEdChara c;
  c.name = Sjis(name);
  c.graphic = static_cast<std::int16_t>(graphic);
  c.op = static_cast<std::uint8_t>(op);
  return c;
}

cEdItem SampleItem(const char* name, int graphic) {
  cEdItem i;
  i.name = Sjis(name);
  i.graphic = static_cast<std::int16_t>(graphic);
  return i;
}

cEdCmd SampleCmd(int family, int kind, std::initializer_list<std::int32_t> params) {
  cEdCmd c;
  c.family = static_cast<std::uint8_t>(family);
  c.kind = static_cast<std::int8_t>(kind);
  c.params = params;
  return c;
}

// Sets only trigger and commands; the flow's id keeps its default.
cEdFlow SampleFlow(int trigger, std::initializer_list<cEdCmd> cmds) {
  cEdFlow f;
  f.trigger = static_cast<std::uint8_t>(trigger);
  f.cmds = cmds;
  return f;
}
