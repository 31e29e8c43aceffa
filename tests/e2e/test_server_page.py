#!/usr/bin/python3
"""The classroom page in a real headless Chromium, served by the real
tallymere-server, checked against tallymere-cli on the same texts.

Usage: test_server_page.py --server EXE --cli EXE --data DIR --out DIR

Exits 77 (a skip for CTest) when Chromium, its driver or Selenium is missing,
unless CI=true: there the install script brings them, so their absence fails.
"""

import argparse
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request
import zipfile

SKIP = 77
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
DRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.common.exceptions import NoAlertPresentException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    webdriver = None

ARGS = None
WAIT = 60  # seconds for any one thing the page does; the server is a sanitizer build

PASTED = (
    "The first time I went to the market, the people there spoke of the weather\n"
    "and of the harvest. Scholars scrutinized the ledgers; their verdict was unanimous.\n"
)
HOSTILE = '<script>window.pwned = 1</script><img src=x onerror="window.pwned = 2"> and <b>bold</b> &amp; more'
HOSTILE_NAME = "<img src=x onerror=window.pwned=3>.txt"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Server:
    """A tallymere-server on a free loopback port, stopped at the end."""

    def __init__(self, *extra):
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [ARGS.server, "--listen", f"127.0.0.1:{self.port}", *extra],
            stdin=subprocess.DEVNULL,
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )
        deadline = time.monotonic() + WAIT
        while True:
            if self.process.poll() is not None:
                raise RuntimeError(f"tallymere-server ended with {self.process.returncode}:\n{self.output()}")
            try:
                with urllib.request.urlopen(self.url, timeout=5):
                    return
            except urllib.error.HTTPError:
                return  # it answers, if only to ask for a password
            except OSError:
                if time.monotonic() > deadline:
                    self.stop()
                    raise RuntimeError(f"tallymere-server did not answer in {WAIT} s:\n{self.output()}")
                time.sleep(0.2)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def run_cli(command, set_name, out, *paths):
    subprocess.run([ARGS.cli, command, "--in-built", set_name, "--out", out, *paths],
                   check=True, stdin=subprocess.DEVNULL, capture_output=True)


def cli_profile(path, set_name, list_count, folder):
    """The CLI's profile of a text in the page's level numbers: {level:
    percentage} and {(level, word): count}. The CLI counts the lists from 0,
    then the ignored words, then the words in no list; the page counts the
    lists from 1, then the words in no list, then the ignored words."""
    def page_level(level):
        level = int(level)
        return level + 1 if level < list_count else list_count + 2 if level == list_count else list_count + 1

    out = os.path.join(folder, f"cli-{set_name}-{os.path.basename(path)}")
    run_cli("profile", set_name, out, path)
    with open(os.path.join(out, "coverage.tsv"), encoding="utf-8") as f:
        coverage = {page_level(level): float(pct) for level, pct in (line.rstrip("\n").split("\t") for line in f)}
    with open(os.path.join(out, "words.tsv"), encoding="utf-8") as f:
        words = {}
        for line in f:
            level, word, count = line.rstrip("\n").split("\t")
            words[(page_level(level), word)] = int(count)
    return coverage, words


# The page's profile of the text shown, read from the DOM.
READ_PAGE = """
const legend = new Map();
const spans = [...document.querySelectorAll('#tagged .word')];
return {
  text: document.getElementById('tagged').textContent,
  coverage: [...document.querySelectorAll('#coverage tbody tr')].map((tr) => ({
    level: Number(tr.dataset.level),
    tokens: Number(tr.cells[1].textContent),
    pct: Number(tr.cells[2].textContent),
    colour: getComputedStyle(tr.querySelector('.swatch')).backgroundColor,
  })),
  // A word's colour is the bar under it (an inset shadow of its level's colour).
  
  words: [...document.querySelectorAll('#level-words details')].flatMap((details) =>
    [...details.querySelectorAll('tbody tr')].map((tr) => [Number(details.dataset.level),
      tr.cells[0].textContent, Number(tr.cells[1].textContent)])),
spans: spans.map((span) => [span.textContent, Number(span.dataset.level), getComputedStyle(span).boxShadow]),
  tabStops: document.querySelectorAll('#tagged [tabindex]').length,
};
"""


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.downloads = os.path.join(cls.work.name, "downloads")
        os.makedirs(cls.downloads)
        cls.server = Server()
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--window-size=1280,900", f"--user-data-dir={cls.work.name}/profile"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {
            "download.default_directory": cls.downloads,
            "download.prompt_for_download": False,
            "profile.default_content_setting_values.automatic_downloads": 1,
        })
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        cls.driver.set_script_timeout(WAIT)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        cls.work.cleanup()

    # --- helpers ---------------------------------------------------------------

    def wait(self, condition, what):
        return WebDriverWait(self.driver, WAIT, poll_frequency=0.1).until(
            lambda driver: condition(driver), f"waited {WAIT} s for {what}")

    def find(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def open_page(self, set_name=None):
        """Opens the page and chooses a list set (else keeps the server's default)."""
        self.driver.get_log("browser")  # what earlier tests left
        self.driver.get(self.server.url)
        self.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#set option"), "the list sets")
        if set_name:
            Select(self.find("#set")).select_by_value(set_name)
        self.set_name = self.find("#set").get_attribute("value")
        with urllib.request.urlopen(self.server.url + "api/sets", timeout=WAIT) as answer:
            sets = {item["name"]: item for item in json.load(answer)["sets"]}
        # The API gives n lists the levels 1 to n, then n + 1 and n + 2.
        self.list_count = len(sets[self.set_name]["levels"]) - 2

    def profile_and_wait(self, expected_names):
        """Profiles with Ctrl+Enter and waits for the tabs (or the one text) to show."""
        self.find("#text").send_keys(Keys.CONTROL, Keys.ENTER)

        def done(driver):
            if driver.find_element(By.ID, "error").is_displayed():
                self.fail("the page showed an error: " + driver.find_element(By.ID, "error").text)
            status = driver.find_element(By.ID, "status").text
            return status == ("Profiled 1 text." if len(expected_names) == 1 else
                              f"Profiled {len(expected_names)} texts.")
        self.wait(done, "the profile")

    def read_page(self):
        return self.driver.execute_script(READ_PAGE)

    def legend_colours(self):
        """{level: computed colour} from the coverage table's swatches."""
        return {row["level"]: row["colour"] for row in self.read_page()["coverage"]}

    def assert_matches_cli(self, page, path):
        coverage, words = cli_profile(path, self.set_name, self.list_count, self.work.name)
        # The CLI lists only the levels that hold a token.
        shown = {row["level"]: row["pct"] for row in page["coverage"] if row["tokens"] > 0}
        self.assertEqual(sorted(shown), sorted(coverage))
        for level, pct in coverage.items():
            self.assertAlmostEqual(shown[level], pct, delta=0.005, msg=f"level {level}")
        self.assertEqual(sorted((level, word, count) for level, word, count in page["words"]),
                         sorted((level, word, count) for (level, word), count in words.items()))
        # Every token is one coloured word of its level, in its level's colour.
        self.assertEqual(len(page["spans"]), sum(words.values()))
        levels = {word: level for (level, word) in words}
        colours = {row["level"]: row["colour"] for row in page["coverage"]}
        for form, level, bar in page["spans"]:
            self.assertEqual(level, levels.get(form.lower(), levels.get(form)), form)
            self.assertTrue(bar.startswith(colours[level] + " "), f"{form}: {bar}, not {colours[level]}")
        self.assertEqual(page["tabStops"], 1, "one word is a tab stop, whatever the text's length")

    def assert_no_script_ran(self):
        with self.assertRaises(NoAlertPresentException):
            self.driver.switch_to.alert.text
        self.assertIsNone(self.driver.execute_script("return window.pwned ?? null"))
        made = self.driver.execute_script(
            "return document.querySelectorAll('main script, main img, main b, main iframe').length")
        self.assertEqual(made, 0)

    def browser_errors(self):
        """Errors the page logged (a refused script or style, a failed request), bar the icon."""
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE" and "favicon.ico" not in entry["message"]]

    def screenshot(self, name, width):
        """Saves the whole page as a screen of this width shows it (a phone's
        below the window's smallest width) and checks that nothing sticks
        out sideways."""
        driver = self.driver
        metrics = {"width": width, "height": 900, "deviceScaleFactor": 1, "mobile": width < 600}
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
        try:
            self.assertEqual(driver.execute_script("return window.innerWidth"), width)
            self.assertLessEqual(driver.execute_script("return document.documentElement.scrollWidth"), width,
                                 f"the page is wider than {width} px")
            metrics["height"] = min(driver.execute_script("return document.documentElement.scrollHeight"), 8000)
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
            driver.execute_script("window.scrollTo(0, 0)")
            os.makedirs(ARGS.out, exist_ok=True)
            self.assertTrue(driver.save_screenshot(os.path.join(ARGS.out, f"{name}-{width}.png")))
        finally:
            driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    # --- tests -----------------------------------------------------------------

    def test_pasted_text_matches_cli(self):
        self.open_page()
        self.find("#text").send_keys(PASTED)
        self.profile_and_wait(["Pasted text.txt"])
        page = self.read_page()
        self.assertEqual(page["text"].replace("\r\n", "\n"), PASTED)
        pasted = os.path.join(self.work.name, "pasted.txt")
        with open(pasted, "w", encoding="utf-8") as f:
            f.write(PASTED)
        self.assert_matches_cli(page, pasted)
        self.assertFalse(self.find("#text-tabs").is_displayed(), "one text has no tabs")
        self.assertFalse(self.find("#stats").is_displayed(), "one text has no statistics")
        # The bar's text alternative names every level with its share.
        spoken = self.find("#bar").get_attribute("aria-label")
        for row in self.driver.find_elements(By.CSS_SELECTOR, "#coverage tbody tr"):
            self.assertIn(f"{row.find_element(By.TAG_NAME, 'th').text} {row.find_elements(By.TAG_NAME, 'td')[1].text} %",
                          spoken)
        self.assertEqual(self.browser_errors(), [])

    def test_uploaded_docx_matches_cli(self):
        docx = os.path.join(ARGS.data, "docs", "personal_worldview_essay.docx")
        self.open_page("cefr")
        self.find("#files").send_keys(docx)
        self.assertIn("personal_worldview_essay.docx", self.find("#file-list").text)
        self.profile_and_wait(["personal_worldview_essay.docx"])
        self.assert_matches_cli(self.read_page(), docx)

    def test_hostile_text_and_name_show_as_text(self):
        named = os.path.join(self.work.name, HOSTILE_NAME)
        with open(named, "w", encoding="utf-8") as f:
            f.write(HOSTILE)
        self.open_page()
        self.find("#text").send_keys(HOSTILE)
        self.find("#files").send_keys(named)
        self.profile_and_wait(["Pasted text.txt", HOSTILE_NAME])
        tabs = [tab.text for tab in self.driver.find_elements(By.CSS_SELECTOR, "#text-tabs [role=tab]")]
        self.assertEqual(tabs, ["Pasted text.txt", HOSTILE_NAME])
        self.assertEqual(self.read_page()["text"], HOSTILE)
        self.driver.find_elements(By.CSS_SELECTOR, "#text-tabs [role=tab]")[1].click()
        self.assertEqual(self.read_page()["text"], HOSTILE)
        self.assert_no_script_ran()

    def test_several_texts_give_statistics_tables(self):
        first = os.path.join(self.work.name, "1_first.txt")
        second = os.path.join(self.work.name, "2_second.txt")
        with open(first, "w", encoding="utf-8") as f:
            f.write(PASTED)
        with open(second, "w", encoding="utf-8") as f:
            f.write("The cat sat on the mat. The weather was worth the harvest.\n")
        self.open_page()
        self.find("#files").send_keys(first + "\n" + second)
        self.profile_and_wait(["1_first.txt", "2_second.txt"])
        self.find("#tagged .word").click()
        self.screenshot("server-page", 1280)
        self.screenshot("server-page", 375)
        tabs = self.driver.find_elements(By.CSS_SELECTOR, "#text-tabs [role=tab]")
        self.assertEqual([tab.text for tab in tabs], ["1_first.txt", "2_second.txt"])
        # The arrow keys move between the texts and show the one chosen.
        tabs[0].send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.driver.switch_to.active_element, tabs[1])
        self.assertEqual(tabs[1].get_attribute("aria-selected"), "true")
        self.assert_matches_cli(self.read_page(), second)

        stats = self.driver.find_elements(By.CSS_SELECTOR, "#stats-tabs [role=tab]")
        self.assertIn("Coverage Stats", [tab.text for tab in stats])
        for tab in stats:
            tab.click()
            headers = self.driver.find_elements(By.CSS_SELECTOR, "#stats-panel thead th[scope=col]")
            self.assertGreater(len(headers), 1, tab.text)
            self.assertTrue(self.driver.find_elements(By.CSS_SELECTOR, "#stats-panel tbody tr"), tab.text)
        self.assertEqual(self.browser_errors(), [])

    def test_word_panel_by_click_and_keyboard(self):
        self.open_page()
        text = "The market had weather. Scholars agreed."
        self.find("#text").send_keys(text)
        self.profile_and_wait(["Pasted text.txt"])
        words = self.driver.find_elements(By.CSS_SELECTOR, "#tagged .word")
        self.assertEqual([word.text for word in words], ["The", "market", "had", "weather", "Scholars", "agreed"])
        labels = {int(tr.get_attribute("data-level")): tr.find_element(By.TAG_NAME, "th").text
                  for tr in self.driver.find_elements(By.CSS_SELECTOR, "#coverage tbody tr")}

        def panel():
            terms = [dt.text for dt in self.driver.find_elements(By.CSS_SELECTOR, "#word-details dt")]
            values = [dd.text for dd in self.driver.find_elements(By.CSS_SELECTOR, "#word-details dd")]
            return self.find("#word-title").text, dict(zip(terms, values))

        words[1].click()
        title, values = panel()
        self.assertEqual(title, "market")
        self.assertEqual(values["Level"], labels[int(words[1].get_attribute("data-level"))])
        self.assertEqual(values["Count"], "1")
        self.assertEqual(values["Headword"], "market")
        self.assertEqual(self.driver.switch_to.active_element, words[1])

        # From the last download button, Tab reaches the text in one press.
        last = self.find(".downloads button:last-of-type")
        self.driver.execute_script("arguments[0].focus()", last)
        last.send_keys(Keys.TAB)
        self.assertEqual(self.driver.switch_to.active_element, words[1])
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT, Keys.ENTER)
        self.assertEqual(panel()[0], "had")
        self.driver.switch_to.active_element.send_keys(Keys.END, Keys.ENTER)
        self.assertEqual(panel()[0], "agreed")
        self.assertEqual(self.read_page()["tabStops"], 1)

        # A capitalised word gets the simpler words the server gives its
        # lower-cased type, above the two known levels.
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_LEFT, Keys.ENTER)
        self.assertEqual(panel()[0], "Scholars")
        request = urllib.request.Request(
            self.server.url + "api/profile", headers={"Content-Type": "application/json"},
            data=json.dumps({"texts": [{"name": "t.txt", "text": text}], "set": self.set_name, "known": 2}).encode())
        with urllib.request.urlopen(request, timeout=WAIT) as answer:
            expected = json.load(answer)["texts"][0]["simpler"].get("scholars", [])
        shown = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#word-details .simpler li")]
        self.assertTrue(expected, "WordNet gives simpler words for 'scholars'")
        self.assertEqual(shown, expected)

    def test_unreadable_file_shows_the_servers_message(self):
        self.open_page()
        self.find("#files").send_keys(os.path.join(ARGS.data, "docs", "not_a_docx.docx"))
        self.find("#profile").click()
        self.wait(lambda d: d.find_element(By.ID, "error").is_displayed(), "the error")
        error = self.find("#error")
        self.assertEqual(error.get_attribute("role"), "alert")
        self.assertIn("'not_a_docx.docx' cannot be read", error.text)
        self.assertFalse(self.find("#results").is_displayed())
        # Nothing is stuck: removing the file and pasting a text profiles.
        self.find("#file-list button").click()
        self.find("#text").send_keys("The market.")
        self.profile_and_wait(["Pasted text.txt"])
        self.assertFalse(self.find("#error").is_displayed())

    def test_own_lists_take_the_order_of_their_names(self):
        lists = {"10_late.txt": "harvest\nharvests\n", "2_early.txt": "market\nweather\n"}
        for name, content in lists.items():
            with open(os.path.join(self.work.name, name), "w", encoding="utf-8") as f:
                f.write(content)
        self.open_page()
        Select(self.find("#set")).select_by_value("")
        self.assertTrue(self.find("#lists").is_displayed())
        # Chosen in the other order: the page sends them by name, digits as numbers.
        self.find("#lists").send_keys("\n".join(os.path.join(self.work.name, name) for name in lists))
        known = [option.text for option in Select(self.find("#known")).options]
        self.assertEqual(known, ["None", "1 (2_early)", "2 (2_early to 10_late)"])
        self.find("#text").send_keys("The market weather and the harvest.")
        self.profile_and_wait(["Pasted text.txt"])
        legend = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#legend li")]
        self.assertEqual(legend[:2], ["2_early", "10_late"])
        levels = {span[0]: span[1] for span in self.read_page()["spans"]}
        self.assertEqual((levels["market"], levels["weather"], levels["harvest"]), (1, 1, 2))

    def test_downloads_save_files(self):
        self.open_page()
        self.find("#text").send_keys(PASTED)
        self.profile_and_wait(["Pasted text.txt"])
        for existing in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, existing))
        saved = {}
        for button in self.driver.find_elements(By.CSS_SELECTOR, ".downloads button"):
            before = set(os.listdir(self.downloads))
            button.click()

            def new_file(driver):
                # Chromium writes into a hidden or .crdownload file first.
                names = set(os.listdir(self.downloads)) - before
                return [name for name in names if not name.startswith(".") and not name.endswith(".crdownload")]
            (name,) = self.wait(new_file, f"the download of {button.text}")
            saved[os.path.splitext(name)[1]] = os.path.join(self.downloads, name)
            self.assertEqual(self.find("#status").text, f"Downloaded {name}.")
        self.assertEqual(sorted(saved), [".docx", ".tsv", ".xlsx"])

        # The TSV is the coverage table that the CLI's statistics give.
        pasted = os.path.join(self.work.name, "pasted.txt")
        with open(pasted, "w", encoding="utf-8") as f:
            f.write(PASTED)
        stats = os.path.join(self.work.name, "cli-stats")
        run_cli("stats", self.set_name, stats, pasted)
        with open(saved[".tsv"], "rb") as got, open(os.path.join(stats, "stats_coverage.tsv"), "rb") as want:
            self.assertEqual(got.read(), want.read())
        with zipfile.ZipFile(saved[".docx"]) as docx:
            document = docx.read("word/document.xml").decode()
        for word in ("market", "Scholars", "unanimous"):
            self.assertIn(word, document)
        # The workbook has the sheets of the CLI's workbook, in its order.
        cli_workbook = os.path.join(self.work.name, "cli-stats.xlsx")
        subprocess.run([ARGS.cli, "stats", "--in-built", self.set_name, "--xlsx", cli_workbook, pasted],
                       check=True, stdin=subprocess.DEVNULL, capture_output=True)
        sheets = []
        for path in (saved[".xlsx"], cli_workbook):
            with zipfile.ZipFile(path) as workbook:
                sheets.append(re.findall(r'<sheet name="([^"]*)"', workbook.read("xl/workbook.xml").decode()))
        self.assertIn("Coverage Stats", sheets[0])
        self.assertEqual(sheets[0], sheets[1])

    def test_password_asked_and_wrong_one_refused(self):
        password_file = os.path.join(self.work.name, "password")
        with open(password_file, "w", encoding="utf-8") as f:
            f.write("class-7b\n")
        locked = Server("--password-file", password_file)
        try:
            self.driver.get(locked.url)
            self.wait(lambda d: d.find_element(By.ID, "login").is_displayed(), "the login form")
            self.assertEqual(self.driver.switch_to.active_element, self.find("#password"))
            self.find("#password").send_keys("wrong", Keys.ENTER)
            self.wait(lambda d: d.find_element(By.ID, "error").text and
                      d.find_element(By.ID, "password").get_attribute("value") == "wrong" and
                      d.execute_script("return document.activeElement.id") == "password"
                      and d.find_element(By.ID, "login").is_displayed(), "the refusal")
            self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "#set option"))
            self.find("#password").clear()
            self.find("#password").send_keys("class-7b", Keys.ENTER)
            self.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#set option"), "the list sets after login")
            self.assertFalse(self.find("#login").is_displayed())
            self.assertFalse(self.find("#error").is_displayed())
        finally:
            locked.stop()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("--server", "--cli", "--data", "--out"):
        parser.add_argument(option, required=True)
    ARGS, rest = parser.parse_known_args()
    missing = [what for what, there in (("chromium", os.access(CHROMIUM, os.X_OK)),
                                        ("chromium-driver", os.access(DRIVER, os.X_OK)),
                                        ("python3-selenium", webdriver is not None)) if not there]
    if missing:
        ci = os.environ.get("CI") == "true"
        print(("FAIL" if ci else "SKIP") + ": the browser test needs " + ", ".join(missing)
              + " (scripts/install-deps.sh installs them)")
        return 1 if ci else SKIP
    program = unittest.main(argv=[sys.argv[0], "-v", *rest], exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
