// Registers the component classes of the showroom (bus selection, its camera, the bus details and
// buying), and resets their statics.
#include "core/GameStatics.h"
#include "menu/showroom/BusSelectionHandler.h"
#include "menu/showroom/Bus_Selection.h"
#include "menu/showroom/Bus_Selection_Cam.h"
#include "menu/showroom/Buy.h"
#include "menu/showroom/CarSelection_Mini_bs.h"
#include "menu/showroom/carSelectionUI.h"
#include "menu/showroom/car_details_bs.h"
#include "platform/engine/engine.h"

void registerShowroomTypes(bw::ComponentRegistry& registry) {
    registry.add<BusSelectionHandler>();
    registry.add<Bus_Selection_Cam>();
    registry.add<Bus_Selection>();
    registry.add<CarSelection_Mini_bs>();
    registry.add<car_details_bs>();
    registry.add<carSelectionUI>();
    registry.add<Buy>();
}

void resetShowroomStatics() {
    BusSelectionHandler::resetStatics();
    CarSelection_Mini_bs::resetStatics();
    carSelectionUI::resetStatics();
}
