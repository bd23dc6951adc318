/*
 * Copies the shop's reset time and two counters into the session, replacing the values held; the
 * product offers are not read here.
 */
#include "net/requests/GetSpecialShopProductList.h"

#include "net/Session.h"

namespace GameRequest {

bool GetSpecialShopProductList::HandleSuccess(const Protocol::GetSpecialShopProductListRes& response) {
  Session& session = Session::Require();
  session.SetLastSpecialShopResetTime(response.lastresettime());
  session.SetSpecialShopRefreshCount(response.refreshcount());
  session.SetSpecialShopRefreshAdViewCount(response.adviewcount());
  return true;
}

}  // namespace GameRequest
