/*
 * Reads and writes the hero definition as a record: RegisterFields sets the order and byte width
 * of each member in the base part, and Load and Save follow it with the flow list.
 */
#include "front/hero_definition.h"

#include "data/list_io.h"

cHeroDefStandIn::cHeroDefStandIn() { RegisterFields(CurrentVersion); }

// The version argument is unused, so every version registers the same fields.
void cHeroDefStandIn::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField2(&graphicNumber);
  AddField1(&sheetKind);
  AddField2(&column);
  AddField2(&animationSet);
  AddField1(&zCoordinate);
  AddField1(&transparent);
  AddField2(&appearEffect);
  AddField1(&appearEffectA);
  AddField1(&appearEffectB);
  AddField1(&flying);
  AddField1(&fixedFacing);
  AddField1(&invincible);
  AddField1(&size);
  AddField1(&autoScrollSync);
  AddField1(&sightShape);
  AddField1(&sightRange);
  AddField4(&maxHp);
  AddField4(&maxSp);
  AddField2(&easeOfStopping);
  AddField1(&hitRange);
  AddField4(&bodyPower);
  AddField1(&bodyImpact);
  AddField4(&defence);
  AddField1(&impactResistance);
}

// The flow list is read only when the base part loaded.
bool cHeroDefStandIn::Load(cRecordFile& file) { return cRecord::Load(file) && ReadIntList(file, flows); }

bool cHeroDefStandIn::Save(cRecordFile& file) {
  cRecord::Save(file);
  WriteIntList(file, flows);
  return true;
}
