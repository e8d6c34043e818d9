/*
 * Filters collisions by tag, shows the child if there is one, and schedules the piece's
 * destruction.
 */
#include "TriggerExplosion.h"

void TriggerExplosion::OnCollisionEnter(const bw::Contact& contact) {
    if (!contact.other || !contact.other->CompareTag(mytag)) return;
    if (child) child->SetActive(true);
    engine().Destroy(gameObject(), time);
}
