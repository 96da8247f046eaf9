// The page's languages: each language's texts in a file of its own under texts/, the one
// shown chosen from the browser's languages until the person picks one with the switch
// (remembered in this browser only).

import english from "./texts/en.js";
import chinese from "./texts/zh.js";

export const texts = { en: english, zh: chinese };
const kRemembered = "tessarin-language";
let language = "en";

// The first of the browser's languages that the page speaks; English otherwise.
export function chooseLanguage(browserLanguages) {
  try {
    const remembered = localStorage.getItem(kRemembered);
    if (remembered in texts) {
      language = remembered;
      return;
    }
  } catch {
    // storage may be closed to the page (private windows, policies): the browser decides
  }
  for (const tag of browserLanguages) {
    const primary = String(tag).toLowerCase().split("-")[0];
    if (primary in texts) {
      language = primary;
      return;
    }
  }
  language = "en";
}

export function setLanguage(chosen) {
  if (!(chosen in texts)) return;
  language = chosen;
  try {
    localStorage.setItem(kRemembered, chosen);
  } catch {
    // not remembered, still switched
  }
}

export function currentLanguage() {
  return language;
}

// The text `key` in the current language, {placeholders} filled from `values`.
export function say(key, values = {}) {
  const text = texts[language][key] ?? texts.en[key] ?? key;
  return text.replace(/\{(\w+)\}/g, (whole, name) => (values[name] ?? whole).toString());
}

// Every element marked data-text="key" gets its text; the document its language and title.
export function applyTexts(root) {
  document.documentElement.lang = texts[language].language;
  document.title = say("title");
  for (const element of root.querySelectorAll("[data-text]")) {
    if (element.dataset.text) element.textContent = say(element.dataset.text);
  }
}
