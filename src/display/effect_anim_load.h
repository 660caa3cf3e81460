// The two effect animators share their prepared entries' layout: loading an
// entry takes all of it but the fields that say which run this is.
#pragma once

template <class Entry>
void LoadPreparedEntry(Entry& running, const Entry& prepared) {
  const Entry own = running;
  running = prepared;
  running.number = own.number;
  running.mode = own.mode;
  running.repeat = own.repeat;
  running.variant = own.variant;
  running.reservedCounter = own.reservedCounter;
}
