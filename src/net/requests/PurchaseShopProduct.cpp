#include "net/requests/PurchaseShopProduct.h"

#include <utility>
#include <vector>

#include "foundation/presentation/RewardColorPalette.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/requests/GrantedRewards.h"
#include "net/requests/RewardSteps.h"

namespace GameRequest {

bool PurchaseShopProduct::HandleSuccess(const Protocol::PurchaseShopProductRes& response) {
  using Converter = ProtoBufConverter;
  // Read before anything changes: an answer without its counter is refused whole, not half applied.
  const Core::ShopProduct product = Converter::Convert(
      Converter::Required(response.has_shopproduct(), response.shopproduct(), "PurchaseShopProductRes.shopProduct"));

  Session& session = Session::Require();
  RewardSteps::LogCurrencies("shop", response.gold(), response.crystal());
  session.UpdateSeasons(Converter::ConvertAll(response.updatedseasonrecords()));
  session.SetCrystal(response.crystal());
  session.SetGold(response.gold());
  session.SetCoin(response.coin());
  session.UpdateShopProduct(product);
  // The season travels with every purchase but means something only beside a changed record.
  if (!response.updatedseasonrecords().empty()) {
    session.SetSeason(response.season());
    session.SetSeasonEndTime(response.seasonendtime());
  }
  std::vector<Core::Card> newCards = GrantedRewards::StoreCards(response.updatedcards());
  GrantedRewards::AddEmotes(response.addedemotes());
  GrantedRewards::Show(RewardCategory::Premium, response.resources(), std::move(newCards));
  return true;
}

}  // namespace GameRequest
