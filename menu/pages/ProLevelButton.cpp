/*
 * Opens the live popup at its menu scale, if there is one.
 */
#include "ProLevelButton.h"

#include "menu/pages/OnlineBattleWelcome.h"

void ProLevelButton::ProLevelButtonCLick() {
    if (OnlineBattleWelcome::mee) OnlineBattleWelcome::mee->ShowOnlineBattlePopup(false);
}
