#pragma once

#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/ui/label.h"

namespace testing_support {

// The live rows of a pay-table screen: the template's siblings that carry `Item`, made and
// not on their way out.
template <class Item>
std::vector<platform::Node*> rowsBeside(const platform::Node& rowTemplate) {
  std::vector<platform::Node*> out;
  const platform::Node& parent = *rowTemplate.parent();
  for (size_t i = 0; i < parent.childCount(); ++i) {
    platform::Node* c = parent.child(i);
    if (c != &rowTemplate && !c->destroyPending() && c->get<Item>()) out.push_back(c);
  }
  return out;
}

// The text of the row's child label `name`.
inline std::string rowText(const platform::Node& row, const char* name) {
  return row.find(name)->get<platform::ui::Label>()->text();
}

}  // namespace testing_support
