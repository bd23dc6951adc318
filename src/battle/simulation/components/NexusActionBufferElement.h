#pragma once

// A scripted shove of both nexus towards the middle, on the battle entity.
struct NexusActionBufferElement {
  int time = 0;       // tick of the shove
  int shoveDist = 0;  // simulation units

  template <class F>
  static constexpr void Fields(F&& field) {
    field("time", &NexusActionBufferElement::time);
    field("shoveDist", &NexusActionBufferElement::shoveDist);
  }
};
