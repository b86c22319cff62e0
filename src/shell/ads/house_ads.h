#pragma once

#include <string>

#include "platform/device/ads.h"
#include "shell/ads/promotions.h"

namespace platform {
class Scene;
class SceneManager;
}  // namespace platform

namespace game {

// The house's own advertising: both services show promotions of the game's other machines,
// from the shipped art, with no network. Banners and interstitials go into the scene on
// screen, so a scene change takes them away. An interstitial is only ever ready while play is
// idle and the player has promotions on, and never while another one is open; each service
// does nothing before it is initialised (the keyed one also needs its key).
class HouseAds : public platform::AdServices {
 public:
  explicit HouseAds(platform::SceneManager& scenes) : scenes_(scenes) {}

  platform::BannerAdService& banners() override { return banners_; }
  platform::InterstitialAdService& defaultInterstitials() override { return keyed_; }
  bool showsAnything() const override { return true; }

 private:
  class Banners : public platform::BannerAdService {
   public:
    explicit Banners(HouseAds& house) : house_(house) {}
    void initialize() override { initialized_ = true; }
    void addBanner(platform::AdPosition position) override;
    void showInterstitial() override;
    void loadInterstitial() override;

   private:
    HouseAds& house_;
    bool initialized_ = false;
    bool prepared_ = false;
  };
  class Keyed : public platform::InterstitialAdService {
   public:
    explicit Keyed(HouseAds& house) : house_(house) {}
    void setKey(const std::string& key) override { key_ = key; }
    void initialize() override { initialized_ = !key_.empty(); }
    void requestPreload() override;
    bool isReady() const override { return preloaded_ && house_.mayInterrupt(); }
    void show() override;

   private:
    HouseAds& house_;
    std::string key_;
    bool initialized_ = false;
    bool preloaded_ = false;
  };

  // The scene on screen with the promotions read, or null.
  platform::Scene* scene();
  bool mayInterrupt() const;
  // Reads the pictures of the promotion an interstitial would show; false when it has none.
  bool preload();
  bool openInterstitial();

  platform::SceneManager& scenes_;
  PromotionDesk desk_;
  Banners banners_{*this};
  Keyed keyed_{*this};
};

}  // namespace game
