// The roof fills the hooks of the floors beneath it, once, before start-up
// runs anything of theirs: each folder above the kit registers its own
// (stage_registration, front_registration), and the data's readers of the
// session are filled here.
#pragma once

void RegisterFolders();
