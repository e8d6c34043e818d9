/*
 * Wipes the whole PlayerPrefs store as soon as the component starts.
 */
#include "playerPrefDeletor.h"

#include "core/progress/PlayerPrefs.h"

void playerPrefDeletor::Start() { PlayerPrefs::DeleteAll(); }
