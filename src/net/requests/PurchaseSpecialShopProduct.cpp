/*
 * Applies a bought special-shop offer: the offer is converted first, the currencies are logged and
 * stored, and the event, the cards and the popup follow.
 */
#include "net/requests/PurchaseSpecialShopProduct.h"

#include <utility>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/presentation/RewardColorPalette.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/requests/GrantedRewards.h"
#include "net/requests/RewardSteps.h"

namespace GameRequest {

bool PurchaseSpecialShopProduct::HandleSuccess(const Protocol::PurchaseSpecialShopProductRes& response) {
  // Read before anything changes: an answer without its offer is refused whole, not half applied.
  const Core::SpecialShopProduct product = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(response.has_product(), response.product(), "PurchaseSpecialShopProductRes.product"));

  Session& session = Session::Require();
  // Compares the answer with the session's old gold and crystal, so it must run before the two
  // setters.
  RewardSteps::LogCurrencies("shop", response.gold(), response.crystal());
  session.SetCrystal(response.crystal());
  session.SetGold(response.gold());
  // The offer is not written to the session here; the event alone carries it. Listeners already
  // find the new currencies there, but the cards are stored only afterwards.
  EventBus::Instance().specialShopProductChanged.Raise(product);
  std::vector<Core::Card> newCards = GrantedRewards::StoreCards(response.updatedcards());
  GrantedRewards::Show(RewardCategory::Premium, response.rewards(), std::move(newCards));
  return true;
}

}  // namespace GameRequest
