/*
 * Deletes every stored PlayerPrefs key when the component starts.
 */
#include "playerPrefDeletor.h"

#include "core/PlayerPrefs.h"

void playerPrefDeletor::Start() { PlayerPrefs::DeleteAll(); }
