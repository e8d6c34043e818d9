/*
 * Passes a button click on to the OnlineBattleWelcome in mee, if there is one.
 */
#include "ProLevelButton.h"

#include "menu/OnlineBattleWelcome.h"

void ProLevelButton::ProLevelButtonCLick() {
    if (OnlineBattleWelcome::mee) OnlineBattleWelcome::mee->ShowOnlineBattlePopup(false);
}
