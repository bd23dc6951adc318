/*
 * Wraps the name and builder in a shared Template and stores it in Resources under that name.
 */
#include "platform/engine/Template.h"

#include <memory>

#include "platform/engine/Resources.h"

namespace eng {

void Template::Register(std::string name, Builder builder) {
  // name is copied here because the next line still needs it as the key.
  auto original = std::make_shared<Template>(name, std::move(builder));
  Resources::Register<Template>(std::move(name), std::move(original));
}

}  // namespace eng
