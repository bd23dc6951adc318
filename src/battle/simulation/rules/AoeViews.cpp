/*
 * Provides the views for a battle without presentation: each lookup gives empty names, so nothing
 * is shown.
 */
#include "battle/simulation/rules/AoeViews.h"

namespace {

class HeadlessAoeViews final : public AoeViews {
 public:
  AoeTemplates GetTemplates(const ecs::World&, ecs::Entity) const override { return {}; }
};

}  // namespace

std::shared_ptr<AoeViews> AoeViews::Headless() { return std::make_shared<HeadlessAoeViews>(); }
