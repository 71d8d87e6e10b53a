// Self-check questions on a textbook page: checks each answer when the student asks,
// shows the right answer after the check, and counts the block's right answers.
// Strings are written with \u escapes: the page may be in Windows-1251, KOI8-R or UTF-8.
(function () {
  "use strict";
  var T = {
    check: "\u041f\u0435\u0440\u0435\u0432\u0456\u0440\u0438\u0442\u0438",
    right: "\u041f\u0440\u0430\u0432\u0438\u043b\u044c\u043d\u043e",
    wrong: "\u041d\u0435\u043f\u0440\u0430\u0432\u0438\u043b\u044c\u043d\u043e",
    answerIs: "\u041f\u0440\u0430\u0432\u0438\u043b\u044c\u043d\u0430 \u0432\u0456\u0434\u043f\u043e\u0432\u0456\u0434\u044c",
    choose: "\u0421\u043f\u0435\u0440\u0448\u0443 \u043e\u0431\u0435\u0440\u0456\u0442\u044c \u0430\u0431\u043e \u0432\u0432\u0435\u0434\u0456\u0442\u044c \u0432\u0456\u0434\u043f\u043e\u0432\u0456\u0434\u044c.",
    of: "\u0437"
  };

  function addStyle() {
    if (document.getElementById("quarbel-questions-style")) return;
    var style = document.createElement("style");
    style.id = "quarbel-questions-style";
    style.textContent =
      ".quarbel-question{border:1px solid #b8b8b8;border-radius:4px;margin:1em 0;padding:.5em 1em}" +
      ".quarbel-question legend{font-weight:bold;padding:0 .3em}" +
      ".quarbel-question label{display:inline-block;padding:.2em 0}" +
      ".quarbel-question.quarbel-right{border-color:#2e7d32}" +
      ".quarbel-question.quarbel-wrong{border-color:#c62828}" +
      ".quarbel-result{margin:.4em 0 0;font-weight:bold}" +
      ".quarbel-right .quarbel-result{color:#1b5e20}" +
      ".quarbel-wrong .quarbel-result{color:#b71c1c}" +
      ".quarbel-check{margin-top:.4em}";
    (document.head || document.documentElement).appendChild(style);
  }

  // Letter case, blanks at the ends and the apostrophe's forms do not matter.
  function normalised(text) {
    return String(text).replace(/[\u2019\u02bc\u0060\u00b4]/g, "'").replace(/\s+/g, " ")
      .trim().toLowerCase();
  }

  function keyOf(question) {
    try { return JSON.parse(question.getAttribute("data-key")); } catch (e) { return []; }
  }

  function keyText(block, question) {
    var items = block.querySelectorAll(".quarbel-key li");
    for (var i = 0; i < items.length; ++i)
      if (items[i].getAttribute("data-for") === question.id) return items[i].textContent;
    return "";
  }

  // The student's response: the chosen options' numbers, or the typed text; null for none.
  function responseOf(question) {
    if (question.getAttribute("data-kind") === "short") {
      var field = question.querySelector("input[type=text]");
      return field && field.value.trim() !== "" ? field.value : null;
    }
    var chosen = [];
    var inputs = question.querySelectorAll("input");
    for (var i = 0; i < inputs.length; ++i)
      if (inputs[i].checked) chosen.push(Number(inputs[i].value));
    return chosen.length ? chosen : null;
  }

  function isRight(question, response) {
    var key = keyOf(question);
    if (question.getAttribute("data-kind") === "short") {
      for (var i = 0; i < key.length; ++i)
        if (normalised(key[i]) === normalised(response)) return true;
      return false;
    }
    if (key.length !== response.length) return false;
    for (var j = 0; j < key.length; ++j)
      if (response.indexOf(key[j]) < 0) return false;
    return true;
  }

  function updateScore(block) {
    var questions = block.querySelectorAll(".quarbel-question");
    var right = block.querySelectorAll(".quarbel-question.quarbel-right").length;
    var score = block.querySelector(".quarbel-score");
    if (!score) return;
    score.hidden = false;
    score.textContent = right + " " + T.of + " " + questions.length;
  }

  function check(block, question) {
    var result = question.querySelector(".quarbel-result");
    var response = responseOf(question);
    if (response === null) {
      result.textContent = T.choose;
      return;
    }
    var right = isRight(question, response);
    question.classList.remove("quarbel-right", "quarbel-wrong");
    question.classList.add(right ? "quarbel-right" : "quarbel-wrong");
    result.textContent = right ? T.right : T.wrong + ". " + T.answerIs + ": " +
      keyText(block, question);
    updateScore(block);
    var detail = {
      id: question.id,
      kind: question.getAttribute("data-kind"),
      response: response,
      key: keyOf(question),
      right: right
    };
    var event;
    try {
      event = new CustomEvent("quarbel-answer", { detail: detail });
    } catch (e) {
      event = document.createEvent("CustomEvent");
      event.initCustomEvent("quarbel-answer", false, false, detail);
    }
    document.dispatchEvent(event);
    report(detail);
  }

  // A page shown by a SCORM package's launch page: the answer goes to its script, which
  // offers quarbelAnswered in a window above this one of the same origin.
  function report(detail) {
    var win = window;
    for (var steps = 0; steps < 8; steps++) {
      try {
        if (typeof win.quarbelAnswered === "function") {
          win.quarbelAnswered(window, detail);
          return;
        }
        if (!win.parent || win.parent === win) return;
        win = win.parent;
      } catch (e) {
        return; // another origin
      }
    }
  }

  function prepare(block) {
    if (block.getAttribute("data-ready")) return;
    block.setAttribute("data-ready", "1");
    var key = block.querySelector(".quarbel-key");
    if (key) key.hidden = true; // the answers show after each check
    var questions = block.querySelectorAll(".quarbel-question");
    Array.prototype.forEach.call(questions, function (question) {
      var button = question.querySelector(".quarbel-check");
      if (!button) return;
      button.hidden = false;
      button.textContent = T.check;
      button.addEventListener("click", function () { check(block, question); });
    });
  }

  addStyle();
  Array.prototype.forEach.call(document.querySelectorAll(".quarbel-questions"), prepare);
})();
