#pragma once

#include <string>
#include <vector>

#include "platform/device/ads.h"

namespace platform {

// Advertising services for tests: they show nothing and write down every call in order
// ("banner:initialize", "banner:add Bottom", "keyed:key K", "keyed:preload", ...). A test
// decides when the keyed service has an interstitial ready.
class FakeAds : public AdServices {
 public:
  std::vector<std::string> calls;
  // Whether the keyed service reports a preloaded interstitial; a show uses it up.
  bool keyedReady = false;
  int keyedShown = 0;
  int bannersAdded = 0;

  BannerAdService& banners() override { return banners_; }
  InterstitialAdService& defaultInterstitials() override { return keyed_; }
  bool showsAnything() const override { return true; }

  // How many calls named `call` were made ("keyed:preload").
  int count(const std::string& call) const;

 private:
  class Banners : public BannerAdService {
   public:
    explicit Banners(FakeAds& owner) : owner_(owner) {}
    void initialize() override;
    void addBanner(AdPosition position) override;
    void showInterstitial() override;
    void loadInterstitial() override;

   private:
    FakeAds& owner_;
  };
  class Keyed : public InterstitialAdService {
   public:
    explicit Keyed(FakeAds& owner) : owner_(owner) {}
    void setKey(const std::string& key) override;
    void initialize() override;
    void requestPreload() override;
    bool isReady() const override { return owner_.keyedReady; }
    void show() override;

   private:
    FakeAds& owner_;
  };
  Banners banners_{*this};
  Keyed keyed_{*this};
};

}  // namespace platform
