#include "GameEnum.h"

#include "PlayerPrefs.h"

int GameEnum::CurrentCar() { return PlayerPrefs::GetInt(selectedCar, 0); }
void GameEnum::CurrentCar(int v) { PlayerPrefs::SetInt(selectedCar, v); }
int GameEnum::current_Level() { return PlayerPrefs::GetInt(SelectedLevel, 1); }
void GameEnum::current_Level(int v) { PlayerPrefs::SetInt(SelectedLevel, v); }

bool GameEnum::isBusOwned(int busIndex) {
    if (busIndex == 0) return true;
    if (busIndex < 0) return false;
    return PlayerPrefs::HasKey(std::to_string(busIndex));
}
