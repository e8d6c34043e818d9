#include "OnMouseButtonClick_bs.h"

void OnMouseButtonClick_bs::OnPointerDown(const bw::PointerEvent& e) {
    (void)e;
    if (m_OnMouseClicked.count() > 0) m_OnMouseClicked.Invoke();
}
