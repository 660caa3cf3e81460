/*
 * Keeps each shot's target and owner pointers matched with the characters' shot-link
 * registrations: a setter unregisters the old character before storing and registering the new
 * one.
 */
#include "stage/shot.h"

#include "chara/chara.h"

cShot::~cShot() = default;

void cShot::SetTargetLink(cChara* chara) {
  // Unregistering first keeps the old target from holding a link to a shot that now points
  // elsewhere.
  if (targetLink) targetLink->RemoveShotLink(this, kShotTargetLink);
  targetLink = chara;
  if (chara) chara->AddShotLink(this, kShotTargetLink);
}

void cShot::SetOwnerLink(cChara* chara) {
  if (ownerLink) ownerLink->RemoveShotLink(this, kShotOwnerLink);
  ownerLink = chara;
  if (chara) chara->AddShotLink(this, kShotOwnerLink);
}

void cShot::ReleaseLinks() {
  if (targetLink) targetLink->RemoveShotLink(this, kShotTargetLink);
  if (ownerLink) ownerLink->RemoveShotLink(this, kShotOwnerLink);
  targetLink = nullptr;
  ownerLink = nullptr;
}
